#include "addin/dialogs/NoteTimeStamp.h"

#include <cwchar>

namespace {
std::wstring UserLocaleText(LCTYPE type) {
  wchar_t text[80] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 80);
  return text;
}
}  // namespace

std::wstring NoteTimeStamp(const SYSTEMTIME& time) {
  std::wstring separator = UserLocaleText(LOCALE_STIME);
  if (separator.empty()) separator = L":";
  wchar_t hour[3], minute[3];
  swprintf(hour, 3, L"%02u", static_cast<unsigned>(time.wHour));
  swprintf(minute, 3, L"%02u", static_cast<unsigned>(time.wMinute));
  return std::to_wstring(time.wDay) + L"-" + UserLocaleText(LOCALE_SABBREVMONTHNAME1 + time.wMonth - 1) + L"-" +
         std::to_wstring(time.wYear) + L" " + hour + separator + minute + L" ";
}
