#pragma once
// Conversions between the system's ANSI code page, UTF-16 and UTF-8, and the
// locale-aware case handling the add-in compares texts with. Single-byte
// strings (std::string) are in the ANSI code page unless a name says UTF-8.
#include <string>
#include <string_view>
#include <vector>

std::wstring AnsiToWide(std::string_view text);
// Characters the code page lacks become the system's default character.
std::string WideToAnsi(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Upper case by the user's locale (LCMapString), as the system compares
// markers, categories and paths without regard to case.
std::wstring UpperCase(std::wstring_view text);
std::string UpperCase(std::string_view text);
// Substring test on the upper-case forms of both texts; an empty needle is
// never contained.
bool ContainsText(std::wstring_view text, std::wstring_view needle);

// A string list of the platform kind: lines of UTF-16 text.
using TStringList = std::vector<std::wstring>;
// Lines as a string list reads them: broken at CR, LF or CR LF; a break at
// the very end adds no empty line.
TStringList SplitLines(std::wstring_view text);
