#include "common/QzvGlobal.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/support/test_support.h"

namespace {

BOOL WINAPI FailingQuery(LPOSVERSIONINFOA) { return FALSE; }
BOOL WINAPI Windows9xQuery(LPOSVERSIONINFOA info) {
  info->dwPlatformId = 1;
  return TRUE;
}

TEST(PlatformCheck, AcceptsOnlyPlatformIdsOneAndTwo) {
  const struct { DWORD id; bool passes; } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {0xdeadbeef, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.passes) {
      EXPECT_NO_THROW(CheckPlatformId(c.id));
      continue;
    }
    try {
      CheckPlatformId(c.id);
      ADD_FAILURE() << "check passed";
    } catch (const EAssertionFailed& e) {
      EXPECT_EQ(0u, e.Message().rfind(L"OSVersionInfo.dwPlatformId is invalid (QzvGlobal.cpp, line ", 0)) << e.what();
    }
  }
}

TEST(PlatformCheck, FailedVersionQueryFailsTheCheck) {
  EXPECT_THROW(CheckPlatform(FailingQuery), EAssertionFailed);
  EXPECT_NO_THROW(CheckPlatform(Windows9xQuery));
  EXPECT_NO_THROW(CheckPlatform());
}

TEST(PlatformCheck, TheDllLoadsOnThisSystem) {
  HMODULE dll = LoadLibraryW(DllPath().c_str());
  ASSERT_NE(nullptr, dll) << WideToUtf8(DllPath()) << ": error " << GetLastError();
  EXPECT_NE(nullptr, GetProcAddress(dll, "DllGetClassObject"));
  FreeLibrary(dll);
}

}  // namespace
