/*
 * Expands a format text with text arguments in one left-to-right pass. Plain characters are
 * copied; each "%" specifier is parsed into an optional index, a left-justify flag, a width and a
 * precision, and its argument is then cut and padded. ReadNumber reads the numeric parts, and
 * every malformed piece ends in Invalid, which throws EConvertError naming the whole format.
 */
#include "platform/base/format.h"

#include <cwctype>
#include <vector>

#include "platform/base/exception.h"

namespace {
[[noreturn]] void Invalid(std::wstring_view format) {
  throw EConvertError(L"Format '" + std::wstring(format) + L"' invalid or incompatible with argument");
}

// Reads digits or "*" (a width taken from the arguments, which text
// arguments cannot supply). Returns -1 when there are none.
int ReadNumber(std::wstring_view format, size_t& pos) {
  if (pos < format.size() && format[pos] == L'*') Invalid(format);
  int value = -1;
  while (pos < format.size() && std::iswdigit(format[pos])) {
    value = (value < 0 ? 0 : value * 10) + (format[pos] - L'0');
    // The cap stops value * 10 from overflowing an int and limits padding to a million characters.
    if (value > 1'000'000) Invalid(format);
    ++pos;
  }
  return value;
}
}  // namespace

std::wstring FormatText(std::wstring_view format, std::initializer_list<std::wstring_view> argList) {
  const std::vector<std::wstring_view> args(argList);
  std::wstring out;
  size_t next = 0;
  size_t pos = 0;
  while (pos < format.size()) {
    const wchar_t c = format[pos++];
    if (c != L'%') {
      out += c;
      continue;
    }
    if (pos >= format.size()) Invalid(format);
    if (format[pos] == L'%') {
      out += L'%';
      ++pos;
      continue;
    }
    int number = ReadNumber(format, pos);
    // A number followed by ":" is an index, not a width: "%1:s" takes argument 1, and later
    // specifiers without an index go on from argument 2.
    if (number >= 0 && pos < format.size() && format[pos] == L':') {
      next = static_cast<size_t>(number);
      ++pos;
      number = -1;
    }
    bool left = false;
    // "-" is accepted only before the width, so in "%5-s" the "-" is read as the type and is
    // rejected.
    if (number < 0 && pos < format.size() && format[pos] == L'-') {
      left = true;
      ++pos;
    }
    const int width = number >= 0 ? number : ReadNumber(format, pos);
    int precision = -1;
    if (pos < format.size() && format[pos] == L'.') {
      ++pos;
      precision = ReadNumber(format, pos);
      // A "." with no digits means precision zero: "%.s" gives empty text.
      if (precision < 0) precision = 0;
    }
    if (pos >= format.size()) Invalid(format);
    const wchar_t type = static_cast<wchar_t>(std::towlower(format[pos++]));
    if (type != L's' || next >= args.size()) Invalid(format);
    std::wstring value(args[next++]);
    // With "%-6.3s" and "abcdef", the precision cuts the text to "abc" and the width then pads it
    // on the right to "abc   ".
    if (precision >= 0 && value.size() > static_cast<size_t>(precision)) value.resize(static_cast<size_t>(precision));
    if (width > 0 && value.size() < static_cast<size_t>(width)) {
      const std::wstring pad(static_cast<size_t>(width) - value.size(), L' ');
      value = left ? value + pad : pad + value;
    }
    out += value;
  }
  return out;
}
