#include "addin/DataFolder.h"

#include "platform/files.h"

std::string EnsureDataFolder() {
  const std::string folder = GetLocalAppDataPath() + "\\Pinvarro";
  if (!DirectoryExists(folder)) ForceDirectories(folder);
  return folder;
}
