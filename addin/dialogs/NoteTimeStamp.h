#pragma once
// The text that "Add Timestamp" inserts into a note.
#include <string>

#include <windows.h>

// "d-mmm-yyyy hh:nn" and a blank: the day without a leading zero, the
// user's abbreviated month name, the year in four digits, the hour of the
// 24-hour clock and the minutes in two digits each, joined by the user's
// time separator. 9:07 on 5 March 2014 gives "5-Mar-2014 09:07 " under
// English settings.
std::wstring NoteTimeStamp(const SYSTEMTIME& time);
