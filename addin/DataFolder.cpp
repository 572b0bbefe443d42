#include "addin/DataFolder.h"

#include "platform/base/files.h"

std::string EnsureDataFolder() {
  const std::string folder = GetLocalAppDataPath() + "\\Pinvarro";
  if (!DirectoryExists(folder)) ForceDirectories(folder);
  return folder;
}
