// The DLL that Outlook loads carries the dialogs' manifest and icon.
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "addin/dialogs/DialogResources.h"
#include "tests/dialogs/common_controls_probe.h"
#include "tests/support/test_support.h"

namespace {

TEST(DllResources, TheManifestAsksForCommonControls6) {
  const std::wstring dll = DllPath();
  ACTCTXW description{sizeof(description)};
  description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  description.lpSource = dll.c_str();
  description.lpResourceName = ISOLATIONAWARE_NOSTATICIMPORT_MANIFEST_RESOURCE_ID;
  const HANDLE context = CreateActCtxW(&description);
  ASSERT_NE(INVALID_HANDLE_VALUE, context) << "error " << GetLastError();
  EXPECT_TRUE(HoldsCommonControls6(context));
  ReleaseActCtx(context);
}

TEST(DllResources, TheNoteIconHoldsTheSizesWindowsAsksFor) {
  const HMODULE dll = LoadLibraryExW(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, dll) << "error " << GetLastError();
  const HRSRC group = FindResourceW(dll, MAKEINTRESOURCEW(IDI_NOTE), RT_GROUP_ICON);
  ASSERT_NE(nullptr, group);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(dll, group)));
  // A group directory: three WORDs, then 14 bytes per image, width first.
  const WORD count = static_cast<WORD>(bytes[4] | bytes[5] << 8);
  std::vector<int> widths;
  for (WORD i = 0; i < count; ++i) widths.push_back(bytes[6 + 14 * i]);
  EXPECT_EQ((std::vector<int>{16, 24, 32, 48}), widths);
  FreeLibrary(dll);
}

}  // namespace
