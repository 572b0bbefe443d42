#include "platform/base/convert.h"

#include <cwctype>
#include <string>

#include <windows.h>

#include "platform/base/exception.h"

namespace {
wchar_t DecimalSeparator() {
  wchar_t separator[8] = {};
  return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1 ? separator[0] : L'.';
}

// Reads blanks, a sign, digits with an optional decimal part, an optional
// exponent and blanks, the whole text. Sets `zero` to whether every digit of
// the number before its exponent is 0.
bool ReadNumber(std::wstring_view text, bool& zero) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == L' ') ++i;
  };
  auto digits = [&](bool& allZero) {
    const size_t start = i;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) allZero = allZero && text[i] == L'0';
    return i - start;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
  zero = true;
  size_t count = digits(zero);
  if (i < text.size() && text[i] == DecimalSeparator()) {
    ++i;
    count += digits(zero);
  }
  if (count == 0) return false;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    bool ignored = true;
    if (digits(ignored) == 0) return false;
  }
  skipBlanks();
  return i == text.size();
}

// A value of any length may reach a message box: the box quotes its start.
std::wstring Quoted(std::wstring_view text) {
  constexpr size_t kQuotedLength = 100;
  if (text.size() <= kQuotedLength) return std::wstring(text);
  size_t length = kQuotedLength;
  if (IS_HIGH_SURROGATE(text[length - 1])) --length;
  return std::wstring(text.substr(0, length)) + L"\u2026";
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}
}  // namespace

bool StrToBool(std::wstring_view text) {
  bool zero = false;
  if (ReadNumber(text, zero)) return !zero;
  if (SameText(text, L"True")) return true;
  if (SameText(text, L"False")) return false;
  throw EConvertError(L"'" + Quoted(text) + L"' is not a valid boolean value");
}
