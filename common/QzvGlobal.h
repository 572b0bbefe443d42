#pragma once
// The common library's error type and its load-time platform check.
#include <string>

#include <windows.h>

#include "platform/base/exception.h"

class EQzvError : public Exception {
 public:
  using Exception::Exception;
};

// "Cannot rename file from "%0:s" to "%1:s"."
extern const wchar_t* const SCannotRenameFile;

// Accepts the platform ids 1 and 2; raises EAssertionFailed with
// "OSVersionInfo.dwPlatformId is invalid" and the source position otherwise.
void CheckPlatformId(DWORD platformId);

using VersionQuery = BOOL(WINAPI*)(LPOSVERSIONINFOA);
// Fills the version record with the query and checks its platform id; a
// failed query leaves the id 0 and so fails the check.
void CheckPlatform(VersionQuery query = GetVersionExA);
