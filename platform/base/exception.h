#pragma once
// The add-in's failures are C++ exceptions carrying a UTF-16 message, the
// text a user eventually sees in an error box. Every COM entry point catches
// them; none may leave the DLL.
#include <exception>
#include <string>

#include <windows.h>

class Exception : public std::exception {
 public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const noexcept { return message_; }
  // UTF-8 copy of the message, for test output and std::exception callers.
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::wstring message_;
  std::string utf8_;
};

// A file that could not be opened or created; the message names the file and
// the system's reason.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

// A broken internal assumption; the message carries the source position.
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// A text that does not convert to the value asked for, or a format text that
// does not fit its arguments.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list: "List index out of bounds (<index>)".
class EListError : public Exception {
 public:
  explicit EListError(long long index);
};

// The system's own text for an error code, without the trailing line break.
std::wstring SystemErrorMessage(DWORD error);

// "Cannot open file "<path>". <reason>", from the calling thread's last error.
[[noreturn]] void RaiseFileOpenError(const std::wstring& path);
// "Cannot create file "<path>". <reason>", from the calling thread's last error.
[[noreturn]] void RaiseFileCreateError(const std::wstring& path);

[[noreturn]] void RaiseAssertion(const wchar_t* message, const char* file, int line);
#define PINVARRO_ASSERT(cond, message) \
  ((cond) ? (void)0 : RaiseAssertion(message, __FILE__, __LINE__))
