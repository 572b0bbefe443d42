/*
 * Formats a SYSTEMTIME as the user's short date and default time format, joined by a blank.
 */
#include "platform/base/date_time.h"

std::wstring DateTimeToStr(const SYSTEMTIME& time) {
  wchar_t date[128] = {};
  wchar_t clock[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 128);
  return std::wstring(date) + L" " + clock;
}
