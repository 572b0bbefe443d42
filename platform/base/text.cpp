/*
 * Converts between code pages and UTF-16 with the two-call pattern of the system conversion
 * functions: the first call measures the result and the second fills a buffer of that length.
 * Upper-casing follows the same pattern through LCMapStringW, and the ANSI overload goes through
 * UTF-16 so the locale's rules apply to every character.
 */
#include "platform/base/text.h"

#include <windows.h>

namespace {
std::wstring ToWide(UINT codePage, std::string_view text) {
  // The conversion functions report failure as a length of zero, so empty input is answered
  // without calling them.
  if (text.empty()) return {};
  // The length is passed explicitly, so the input need not end in a zero and no terminator is
  // counted in the result.
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), length);
  return result;
}

std::string ToNarrow(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}
}  // namespace

std::wstring AnsiToWide(std::string_view text) { return ToWide(CP_ACP, text); }
std::string WideToAnsi(std::wstring_view text) { return ToNarrow(CP_ACP, text); }
std::wstring Utf8ToWide(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string WideToUtf8(std::wstring_view text) { return ToNarrow(CP_UTF8, text); }

std::wstring UpperCase(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<size_t>(length), L'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), size, result.data(), length);
  return result;
}

std::string UpperCase(std::string_view text) { return WideToAnsi(UpperCase(AnsiToWide(text))); }

bool ContainsText(std::wstring_view text, std::wstring_view needle) {
  // Empty text cannot hold anything, and an empty needle is defined as never found.
  if (needle.empty() || text.empty()) return false;
  return UpperCase(text).find(UpperCase(needle)) != std::wstring::npos;
}

TStringList SplitLines(std::wstring_view text) {
  TStringList lines;
  size_t start = 0;
  while (start < text.size()) {
    // "a\n\nb" gives "a", "", "b"; and because the loop ends once start reaches the end, "a\n"
    // gives only "a".
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR followed by LF is one break, so "a\r\nb" gives "a" and "b", not an empty line between
    // them.
    if (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
    start = end + 1;
  }
  return lines;
}
