#include "common/QzvGlobal.h"

const wchar_t* const SCannotRenameFile = L"Cannot rename file from \"%0:s\" to \"%1:s\".";

void CheckPlatformId(DWORD platformId) {
  PINVARRO_ASSERT(platformId == 1 || platformId == 2, L"OSVersionInfo.dwPlatformId is invalid");
}

void CheckPlatform(VersionQuery query) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  query(&info);
  CheckPlatformId(info.dwPlatformId);
}
