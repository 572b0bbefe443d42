#pragma once
// Pictures of the add-in's windows for the README, taken as the screen
// shows them: the window with its frame and title bar.
#include <string>

#include <windows.h>

// Lets the window finish painting, then writes what the screen shows of it
// to a 24-bit BMP file; false when that failed.
bool SaveWindowPicture(HWND window, const std::wstring& path);
