#pragma once
// Ways to keep the add-in from writing a file, for tests of writes that
// fail: the file is blocked while the object lives.
#include <windows.h>

#include <string>

#include "platform/base/handle.h"

class FileBlock {
 public:
  enum class Kind { ReadOnly, OpenInAnotherProgram };

  FileBlock(Kind kind, std::string path) : path_(std::move(path)) {
    if (kind == Kind::ReadOnly) {
      SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY);
    } else {
      // A reader that lets others read, not write.
      reader_.reset(CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    }
  }
  ~FileBlock() {
    reader_.reset();
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  FileBlock(const FileBlock&) = delete;
  FileBlock& operator=(const FileBlock&) = delete;

 private:
  std::string path_;
  unique_hfile reader_;
};

struct FileBlockCase {
  const char* what;
  FileBlock::Kind kind;
};
inline constexpr FileBlockCase kFileBlocks[] = {
    {"a read-only file", FileBlock::Kind::ReadOnly},
    {"the file open in another program", FileBlock::Kind::OpenInAnotherProgram},
};
