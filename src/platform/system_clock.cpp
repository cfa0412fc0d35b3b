/*
 * Formats dates and times by the system locale, with fixed numeric forms for the C locale. The
 * free functions take the locale and the moment as arguments; the SystemClock methods supply the
 * current ones and add a sleep.
 */
#include "platform/system_clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QThread>

namespace korvex {

namespace {

bool IsCLocale(const QLocale& locale) { return locale.language() == QLocale::C; }

}  // namespace

std::string ShortDateText(const QLocale& locale, QDate date) {
  if (IsCLocale(locale)) return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  return locale.toString(date, QLocale::ShortFormat).toStdString();
}

std::string LongTimeText(const QLocale& locale, QTime time) {
  if (IsCLocale(locale)) return time.toString(QStringLiteral("HH:mm:ss")).toStdString();
  // Qt's long format appends the time zone; the log wants the time with seconds only.
  QString format = locale.timeFormat(QLocale::LongFormat);
  // Drops a whole run of t with the blanks around it: "HH:mm:ss t" becomes "HH:mm:ss". The word
  // boundaries keep a t inside a longer word.
  format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
  return locale.toString(time, format.trimmed()).toStdString();
}

std::string SystemClock::ShortDate() { return ShortDateText(QLocale::system(), QDate::currentDate()); }

std::string SystemClock::LongTime() { return LongTimeText(QLocale::system(), QTime::currentTime()); }

std::string SystemClock::DateTimeText(int64_t secondsSinceEpoch) {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
  // Read once, so that both halves of the text follow the same locale.
  const QLocale locale = QLocale::system();
  return ShortDateText(locale, moment.date()) + " " + LongTimeText(locale, moment.time());
}

void SystemClock::Sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

}  // namespace korvex
