/*
 * Holds the exception constructors, the system error text lookup, and the helpers that raise file
 * errors and assertion failures. Each Exception keeps its message both as wide text and as UTF-8.
 */
#include "platform/base/exception.h"

#include "platform/base/text.h"

Exception::Exception(std::wstring message)
    : message_(std::move(message)), utf8_(WideToUtf8(message_)) {}

EListError::EListError(long long index)
    : Exception(L"List index out of bounds (" + std::to_wstring(index) + L")") {}

std::wstring SystemErrorMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // A zero length means the system has no text for the code, and the fallback names the number
  // instead. Trailing CR and LF are stripped because system messages end with a line break.
  std::wstring text = length ? std::wstring(buffer, length) : L"System error " + std::to_wstring(error) + L".";
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  return text;
}

namespace {
[[noreturn]] void RaiseFileError(const wchar_t* verb, const std::wstring& path) {
  // The error is read before any string is built, so later calls cannot overwrite it.
  const DWORD error = GetLastError();
  throw EFileError(std::wstring(L"Cannot ") + verb + L" file \"" + path + L"\". " + SystemErrorMessage(error));
}
}  // namespace

void RaiseFileOpenError(const std::wstring& path) { RaiseFileError(L"open", path); }
void RaiseFileCreateError(const std::wstring& path) { RaiseFileError(L"create", path); }

void RaiseAssertion(const wchar_t* message, const char* file, int line) {
  std::string name(file);
  // Only the base name is kept: "src\\base\\x.cpp" gives "x.cpp".
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  throw EAssertionFailed(std::wstring(message) + L" (" + AnsiToWide(name) + L", line " +
                         std::to_wstring(line) + L")");
}
