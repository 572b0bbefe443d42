#pragma once
// Formatting with text arguments in the platform's format language:
// "%" [index ":"] ["-"] [width] ["." precision] type, "%%" for a percent
// sign. Only the type "s" takes a text; any other type, an index past the
// last argument or a malformed specifier raises EConvertError.
#include <initializer_list>
#include <string>
#include <string_view>

std::wstring FormatText(std::wstring_view format, std::initializer_list<std::wstring_view> args);
