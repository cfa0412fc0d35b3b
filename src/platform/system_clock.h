#pragma once
// Date and time texts in the user's locale, and short sleeps.
#include <QDate>
#include <QLocale>
#include <QTime>

#include "common/interfaces.h"

namespace korvex {

class SystemClock : public Clock {
 public:
  std::string ShortDate() override;  // the locale's short date; yyyy-MM-dd in the C locale
  std::string LongTime() override;   // the locale's time with seconds; HH:mm:ss in the C locale
  std::string DateTimeText(int64_t secondsSinceEpoch) override;  // local time
  void Sleep(int milliseconds) override;
};

// The two texts for a given locale and moment.
std::string ShortDateText(const QLocale& locale, QDate date);
std::string LongTimeText(const QLocale& locale, QTime time);

}  // namespace korvex
