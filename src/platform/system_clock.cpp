#include "platform/system_clock.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

namespace korvex {

namespace {

bool IsCLocale(const QLocale& locale) { return locale.language() == QLocale::C; }

}  // namespace

std::string SystemClock::ShortDate() {
  const QLocale locale = QLocale::system();
  const QDate today = QDate::currentDate();
  if (IsCLocale(locale)) return today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  return locale.toString(today, QLocale::ShortFormat).toStdString();
}

std::string SystemClock::LongTime() {
  const QLocale locale = QLocale::system();
  const QTime now = QTime::currentTime();
  if (IsCLocale(locale)) return now.toString(QStringLiteral("HH:mm:ss")).toStdString();
  // Qt's long format appends the time zone; the log wants the time with seconds only.
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
  return locale.toString(now, format.trimmed()).toStdString();
}

void SystemClock::Sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

}  // namespace korvex
