#include "addin/notes/TempFile.h"

#include <windows.h>

TTempFile& TTempFile::operator=(TTempFile&& other) noexcept {
  if (this != &other) {
    Delete();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void TTempFile::Delete() noexcept {
  if (!path_.empty() && GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileW(path_.c_str());
}
