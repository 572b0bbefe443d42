// Which way a file's content is replaced: an ordinary file by a new file
// renamed over it, a file with a second name where it is, a read-only file
// not at all.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/base/exception.h"
#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "tests/support/test_support.h"

namespace {

// The file's identity on its volume: the same after a write in place, a
// new one after a rename over it.
ULONGLONG FileId(const std::string& path) {
  const unique_hfile file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  EXPECT_TRUE(file && GetFileInformationByHandle(file.get(), &information)) << path;
  return static_cast<ULONGLONG>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
}

class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveTree(Folder());
    ASSERT_TRUE(ForceDirectories(Folder()));
  }
  void TearDown() override {
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveTree(Folder());
  }
  static std::string Folder() { return DataFolder() + "\\replace"; }
  static std::string File() { return Folder() + "\\file.xml"; }
};

TEST_F(FileReplace, AnOrdinaryFileMakesWayForANewOne) {
  WriteFileBytes(File(), "old");
  const ULONGLONG before = FileId(File());
  ReplaceFileContents(File(), "new content");
  EXPECT_EQ("new content", ReadFileBytes(File()));
  EXPECT_NE(before, FileId(File())) << "written in place";
  EXPECT_EQ(std::vector<std::string>{"file.xml"}, FolderNames(Folder())) << "a new file stayed behind";
}

TEST_F(FileReplace, AFileWithASecondNameIsWrittenWhereItIs) {
  const std::string other = Folder() + "\\other.xml";
  WriteFileBytes(File(), "old, and longer than the new");
  ASSERT_TRUE(CreateHardLinkA(other.c_str(), File().c_str(), nullptr));
  const ULONGLONG before = FileId(File());
  ReplaceFileContents(File(), "new");
  EXPECT_EQ(before, FileId(File()));
  EXPECT_EQ("new", ReadFileBytes(File()));
  EXPECT_EQ("new", ReadFileBytes(other));
  EXPECT_EQ(2u, FolderNames(Folder()).size());
}

TEST_F(FileReplace, AReadOnlyFileStaysAsItWas) {
  WriteFileBytes(File(), "old");
  ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(ReplaceFileContents(File(), "new"), EFileError);
  EXPECT_EQ("old", ReadFileBytes(File()));
  EXPECT_EQ(std::vector<std::string>{"file.xml"}, FolderNames(Folder()));
}

}  // namespace
