#pragma once
// Checks of a form on a 144-DPI screen. A program reads the screen's DPI
// when it starts, so the test program sets the prefix's DPI, runs itself
// again as a child that does the checking, and puts the setting back
// however the child ends: the programs after it see 96 DPI again.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/test_support.h"

namespace high_dpi {

inline constexpr wchar_t kChildVariable[] = L"PINVARRO_HIGH_DPI_CHILD";
inline constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// True in the child that runs at the raised DPI.
inline bool IsChild() { return GetEnvironmentVariableW(kChildVariable, nullptr, 0) > 0; }

class LogPixelsGuard {
 public:
  explicit LogPixelsGuard(DWORD dpi) {
    DWORD size = sizeof(saved_);
    hadValue_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &saved_, &size) ==
                ERROR_SUCCESS;
    Write(dpi);
  }
  ~LogPixelsGuard() {
    if (hadValue_) {
      Write(saved_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    }
  }
  LogPixelsGuard(const LogPixelsGuard&) = delete;
  LogPixelsGuard& operator=(const LogPixelsGuard&) = delete;

 private:
  static void Write(DWORD dpi) {
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)));
  }
  bool hadValue_ = false;
  DWORD saved_ = 0;
};

// Runs this program's tests that match the filter in a child at 144 DPI;
// its exit code (0 when they passed).
inline DWORD RunChildAt144Dpi(const std::wstring& filter) {
  LogPixelsGuard dpi(144);
  SetEnvironmentVariableW(kChildVariable, L"1");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const DWORD code = WaitExitCode(StartProcess(L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter));
  SetEnvironmentVariableW(kChildVariable, nullptr);
  return code;
}

}  // namespace high_dpi
