#pragma once
// Dates and times as the user's regional settings write them.
#include <string>

#include <windows.h>

// The short date, a blank and the long time ("05.03.2014 09:07:02" under
// settings that write them so).
std::wstring DateTimeToStr(const SYSTEMTIME& time);
