/*
 * Formats one fixed date and time in several locales, each passed in explicitly, so the machine's
 * own locale does not decide the outcome.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(SystemClock, DateAndTimeTextsPerLocale) {
  struct Case {
    QLocale locale;
    std::string date, time;
  };
  const QDate date(2019, 10, 12);
  const QTime time(14, 3, 22);
  const Case cases[] = {
      {QLocale::c(), "2019-10-12", "14:03:22"},
      {QLocale(QLocale::Chinese, QLocale::China), "2019/10/12", "14:03:22"},
      {QLocale(QLocale::German, QLocale::Germany), "12.10.19", "14:03:22"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "10/12/19", "2:03:22 PM"},
  };
  // An hour past noon tells the clocks apart: 14:03:22 stays so in three rows and becomes 2:03:22
  // PM in the American one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(ShortDateText(c.locale, date), c.date);
    EXPECT_EQ(LongTimeText(c.locale, time), c.time) << "seconds kept, no time zone";
  }
}

}  // namespace
}  // namespace korvex
