#include "addin/dialogs/NoteTimeStamp.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/dialogs/locale_format_guard.h"

namespace {

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = 42;
  return time;
}

TEST(NoteTimeStamp, DayMonthYearAndTheTwentyFourHourClockUnderTheUsersSettings) {
  const struct {
    const char* what;
    const wchar_t* timeFormat;
    SYSTEMTIME time;
    const wchar_t* expected;
  } cases[] = {
      {"morning", L"HH:mm:ss", At(2014, 3, 5, 9, 7), L"5-Mar-2014 09:07 "},
      {"last minute of a year", L"HH:mm:ss", At(1999, 12, 31, 23, 59), L"31-Dec-1999 23:59 "},
      {"midnight", L"HH:mm:ss", At(2024, 1, 1, 0, 0), L"1-Jan-2024 00:00 "},
      {"a 12-hour format still gives the 24-hour clock", L"h:mm:ss tt", At(2014, 3, 5, 21, 5), L"5-Mar-2014 21:05 "},
      {"a period as the time separator", L"HH.mm.ss", At(2014, 3, 5, 9, 7), L"5-Mar-2014 09.07 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LocaleFormatGuard format(LOCALE_STIMEFORMAT, c.timeFormat);
    EXPECT_EQ(c.expected, NoteTimeStamp(c.time));
  }
}

}  // namespace
