#pragma once
// The module that holds this code: the add-in DLL inside Outlook, or a test
// program that links the add-in's library. Its resources (manifest, icons)
// are looked up there.
#include <string>

#include <windows.h>

HMODULE ThisModule();
// The module's file name without folder and extension ("Pinvarro").
std::wstring ThisModuleName();
