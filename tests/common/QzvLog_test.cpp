#include "common/QzvLog.h"

#include <functional>

#include <gtest/gtest.h>

#include "common/QzvGlobal.h"
#include "platform/base/files.h"
#include "tests/support/test_support.h"

namespace {

// A caller's stream that writes at its position, overwriting or extending.
class MemoryStream : public TStream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)), pos_(bytes_.size()) {}
  size_t Write(const void* data, size_t size) override {
    bytes_.replace(pos_, std::min(size, bytes_.size() - pos_), static_cast<const char*>(data), size);
    pos_ += size;
    return size;
  }
  int64_t Position() override { return static_cast<int64_t>(pos_); }
  void Seek(size_t pos) { pos_ = pos; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t pos_;
};

std::string Contents(const std::string& path) { return FileExists(path) ? ReadFileBytes(path) : "<missing>"; }

// Asks a second process whether it can take the mutex right now.
bool OtherProcessCanTake(const char* mutexName) {
  const std::wstring line = L"\"" + TestProgramPath(L"log_child.exe") + L"\" probe " + AnsiToWide(mutexName);
  return WaitExitCode(StartProcess(line)) == 0;
}

// Holds a file open for writing, as another program would.
unique_hfile HoldOpen(const std::string& path) {
  return unique_hfile(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

constexpr char kMutex[] = "PinvarroLogTestMutex";

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = GetLocalAppDataPath() + "\\PinvarroLogTest";
    RemoveTree(folder_);
    ASSERT_TRUE(ForceDirectories(folder_));
    file_ = folder_ + "\\log.txt";
    old_ = file_ + "_Old.txt";
  }
  void TearDown() override { RemoveTree(folder_); }

  std::string folder_, file_, old_;
};

// --- writing -------------------------------------------------------------

std::string Written(const std::function<void(TQzvLog&)>& write) {
  MemoryStream stream("");
  {
    TQzvLog log(stream);
    write(log);
  }
  return stream.Bytes();
}

TEST(LogWriting, WriteLineAppendsOneLineEndAndNothingElse) {
  const struct { const char* text; const char* expected; } cases[] = {
      {"", "\r\n"},
      {"abc", "abc\r\n"},
      {"a\r\nb\nc", "a\r\nb\nc\r\n"},
      {"caf\xE9", "caf\xE9\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, Written([&](TQzvLog& log) { log.WriteLine(c.text); }));
  }
}

TEST(LogWriting, WriteTextWithPrefixDropsEmptyLines) {
  const struct { const char* text; const char* expected; } cases[] = {
      {"", ""},
      {"\r\n\n\r", ""},
      {"one", "> one\r\n"},
      {"one\r\n\r\ntwo", "> one\r\n. two\r\n"},
      {"\none\rtwo\n", "> one\r\n. two\r\n"},
      {"a\r\nb\r\nc", "> a\r\n. b\r\n. c\r\n"},
      {"caf\xE9\nna\xEFve", "> caf\xE9\r\n. na\xEFve\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, Written([&](TQzvLog& log) { log.WriteTextWithPrefix(c.text, "> ", ". "); }));
  }
}

TEST(LogWriting, StringListsKeepEmptyStrings) {
  const TStringList empty, three{L"a", L"", L"caf\u00e9"};
  EXPECT_EQ("", Written([&](TQzvLog& log) { log.WriteStrings(empty); }));
  EXPECT_EQ("a\r\n\r\ncaf\xE9\r\n", Written([&](TQzvLog& log) { log.WriteStrings(three); }));
  EXPECT_EQ("", Written([&](TQzvLog& log) { log.WriteStringsWithPrefix(empty, "> ", ". "); }));
  EXPECT_EQ("> a\r\n. \r\n. caf\xE9\r\n",
            Written([&](TQzvLog& log) { log.WriteStringsWithPrefix(three, "> ", ". "); }));
}

TEST(LogWriting, CallersStreamIsWrittenAtItsPositionAndStaysOpen) {
  MemoryStream stream("0123456789");
  stream.Seek(4);
  {
    TQzvLog log(stream);
    log.WriteLine("ab");
    log.Close();
  }
  stream.Write("!", 1);
  EXPECT_EQ("0123ab\r\n!9", stream.Bytes());
}

TEST(LogNames, OldLogFilenameReplacesTheLastFourCharacters) {
  const struct { const char* name; const char* expected; } cases[] = {
      {"log.txt", "log.OLD"},
      {"C:\\logs\\app.log", "C:\\logs\\app.OLD"},
      {"abcde", "a.OLD"},
      {"abcd", ".OLD"},
      {"ab", ".OLD"},
      {"", ".OLD"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, TQzvLog::OldLogFilename(c.name)) << c.name;
}

// --- the file, its rollover and the lock ---------------------------------

TEST_F(LogFileTest, AppendsToAnExistingFileAndCreatesAMissingOne) {
  {
    TQzvLog log(file_, old_, 0, kMutex);
    log.WriteLine("first");
    log.Close();
  }
  {
    TQzvLog log(file_, old_, 0, kMutex);
    log.WriteLine("second");
    log.Close();
  }
  EXPECT_EQ("first\r\nsecond\r\n", Contents(file_));
}

TEST_F(LogFileTest, MissingFoldersAreCreatedWithTheirParents) {
  const std::string nested = folder_ + "\\a\\b\\c";
  ASSERT_TRUE(ForceDirectories(nested + "\\"));
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_TRUE(ForceDirectories(nested)) << "an existing folder is no failure";
  WriteFileBytes(folder_ + "\\file", "");
  EXPECT_FALSE(ForceDirectories(folder_ + "\\file\\below")) << "a file stands in the way";
}

TEST_F(LogFileTest, RollsOverOnlyWhenStrictlyOverTheLimit) {
  const struct { int32_t limit; const char* text; bool rolls; } cases[] = {
      {10, "12345678", false},   // 10 bytes: exactly the limit stays
      {10, "123456789", true},   // 11 bytes
      {0, "123456789", false},   // no limit
      {-5, "123456789", false},  // no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " " + c.text);
    DeleteFileA(file_.c_str());
    WriteFileBytes(old_, "previous rollover\r\n");
    {
      TQzvLog log(file_, old_, c.limit, kMutex);
      log.WriteLine(c.text);
      log.Close();
    }
    const std::string line = std::string(c.text) + "\r\n";
    EXPECT_EQ(c.rolls ? "<missing>" : line, Contents(file_));
    EXPECT_EQ(c.rolls ? line : "previous rollover\r\n", Contents(old_));
    if (c.rolls) {
      TQzvLog log(file_, old_, c.limit, kMutex);
      log.WriteLine("next");
      log.Close();
      EXPECT_EQ("next\r\n", Contents(file_)) << "the next line starts a new file";
    }
  }
}

TEST_F(LogFileTest, FileHeldOpenForWritingFailsTheConstructorWithTheLockFree) {
  const auto holder = HoldOpen(file_);
  ASSERT_TRUE(holder);
  try {
    TQzvLog log(file_, old_, 0, kMutex);
    FAIL() << "constructor succeeded";
  } catch (const EFileError& e) {
    EXPECT_NE(std::wstring::npos, e.Message().find(AnsiToWide(file_))) << e.what();
  }
  EXPECT_TRUE(OtherProcessCanTake(kMutex));
}

TEST_F(LogFileTest, SameThreadDoesNotWaitForItsOwnLockButCannotOpenTheFileTwice) {
  TQzvLog first(file_, old_, 0, kMutex);
  EXPECT_THROW(TQzvLog(file_, old_, 0, kMutex), EFileError);
  EXPECT_FALSE(OtherProcessCanTake(kMutex));
}

TEST_F(LogFileTest, FailedRolloverRaisesAfterTheLockIsReleasedAndIsRetriedLater) {
  const struct { const char* why; bool readOnly; } cases[] = {{"held open", false}, {"read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    DeleteFileA(file_.c_str());
    WriteFileBytes(old_, "old");
    unique_hfile holder;
    if (c.readOnly)
      SetFileAttributesA(old_.c_str(), FILE_ATTRIBUTE_READONLY);
    else
      holder.reset(CreateFileA(old_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    {
      TQzvLog log(file_, old_, 4, kMutex);
      log.WriteLine("12345");
      try {
        log.Close();
        ADD_FAILURE() << "rollover succeeded";
      } catch (const EQzvError& e) {
        EXPECT_EQ(L"Cannot rename file from \"" + AnsiToWide(file_) + L"\" to \"" + AnsiToWide(old_) + L"\".",
                  e.Message());
        EXPECT_TRUE(OtherProcessCanTake(kMutex));
      }
    }
    EXPECT_EQ("12345\r\n", Contents(file_));
    EXPECT_EQ("old", Contents(old_));

    holder.reset();
    SetFileAttributesA(old_.c_str(), FILE_ATTRIBUTE_NORMAL);
    TQzvLog log(file_, old_, 4, kMutex);
    log.WriteLine("6");
    log.Close();
    EXPECT_EQ("<missing>", Contents(file_));
    EXPECT_EQ("12345\r\n6\r\n", Contents(old_));
  }
}

TEST_F(LogFileTest, DestructorWithoutCloseDropsTheRolloverErrorAndReleasesTheLock) {
  WriteFileBytes(old_, "old");
  SetFileAttributesA(old_.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_NO_THROW({
    TQzvLog log(file_, old_, 1, kMutex);
    log.WriteLine("over");
  });
  EXPECT_TRUE(OtherProcessCanTake(kMutex));
  EXPECT_EQ("over\r\n", Contents(file_));
}

TEST_F(LogFileTest, ReadAsStringsPutsTheRolloverFileFirst) {
  TStringList list{L"kept"};
  TQzvLog::ReadAsStrings(file_, old_, list);
  EXPECT_EQ(TStringList{L"kept"}, list) << "neither file exists";

  WriteFileBytes(file_, "b1\r\nb2\r\n");
  TQzvLog::ReadAsStrings(file_, old_, list);
  EXPECT_EQ((TStringList{L"kept", L"b1", L"b2"}), list) << "only the log file";

  WriteFileBytes(old_, "a1\r\ncaf\xE9");
  TQzvLog::ReadAsStrings(file_, old_, list);
  EXPECT_EQ((TStringList{L"a1", L"caf\u00e9", L"b1", L"b2"}), list) << "both files";
}

// --- the product's log ---------------------------------------------------

class ProductLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    file_ = DataFolder() + "\\PinvarroLogFile.txt";
    old_ = file_ + "_Old.txt";
  }
  void TearDown() override { RemoveTree(DataFolder()); }
  std::string file_, old_;
};

TEST_F(ProductLogTest, CreatesTheMissingFolderAndAppendsTextsUnchanged) {
  TQzvLog::WriteLogFile("12-12-2026 10:00:00 - first");
  TQzvLog::WriteLogFile("");
  TQzvLog::WriteLogFile("two\r\nlines");
  EXPECT_EQ("12-12-2026 10:00:00 - first\r\n\r\ntwo\r\nlines\r\n", Contents(file_));
}

TEST_F(ProductLogTest, RollsOverPastOneHundredThousandBytes) {
  ForceDirectories(DataFolder());
  WriteFileBytes(file_, std::string(99998, 'x'));
  TQzvLog::WriteLogFile("");
  EXPECT_EQ(100000u, Contents(file_).size()) << "exactly the limit stays";

  TQzvLog::WriteLogFile("z");
  EXPECT_EQ("<missing>", Contents(file_));
  EXPECT_EQ(100003u, Contents(old_).size());
  TQzvLog::WriteLogFile("fresh");
  EXPECT_EQ("fresh\r\n", Contents(file_));
}

TEST_F(ProductLogTest, NeverFailsAndNeverKeepsTheLock) {
  ForceDirectories(DataFolder());
  {
    const auto holder = HoldOpen(file_);
    EXPECT_NO_THROW(TQzvLog::WriteLogFile("lost"));
    EXPECT_TRUE(OtherProcessCanTake("TestLogging"));
  }
  EXPECT_EQ("", Contents(file_)) << "nothing written while another program held the file";

  WriteFileBytes(file_, std::string(100000, 'x'));
  WriteFileBytes(old_, "old");
  SetFileAttributesA(old_.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_NO_THROW(TQzvLog::WriteLogFile("over"));
  EXPECT_TRUE(OtherProcessCanTake("TestLogging"));
  EXPECT_EQ(100006u, Contents(file_).size()) << "a failed rollover keeps the file growing";
}

}  // namespace
