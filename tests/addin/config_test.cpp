// The configuration file: its exact layout, what each kind of file gives
// when read (damaged and hostile files among them), the text
// conversions, and writes that fail without harming the old file.
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/ConfigFile.h"
#include "addin/QdExternalDefs.h"
#include "addin/Settings.h"
#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "addin/OLPinvarro.h"
#include "tests/addin/new_addin.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/bounded.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// A file of the written layout around the three element texts.
std::string WrittenLayout(const std::string& caption, const std::string& category, const std::string& flag) {
  // Builds a file byte for byte as the writer lays it out, with CRLF line ends and two-space
  // indents, so a read case differs from a real file only in the three texts. Those texts go in
  // raw, so a case must escape entities itself.
  return kDeclaration +
         "\r\n<!--Pinvarro configuration - DO NOT MODIFY-->\r\n<!--Modified 2026-01-02 03:04:05-->\r\n<config>\r\n"
         "  <mainbutton>\r\n    <buttoncaption>" + caption + "</buttoncaption>\r\n  </mainbutton>\r\n"
         "  <setup>\r\n    <CategoryStringDef>" + category + "</CategoryStringDef>\r\n    <categdef>" + flag +
         "</categdef>\r\n  </setup>\r\n</config>";
}


// Each test starts with no data folder and the settings "start", "startcat" and false, so a test
// can tell which values a load changed and which it left alone.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears anything an earlier test left, so a case without a file really has none.
    RemoveTree(DataFolder());
    SetSettings("start", "startcat", false);
  }
  void TearDown() override {
    // A case may leave the file read-only; clearing the attribute first lets the removal below
    // delete it.
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveTree(DataFolder());
    // One test writes a plain file where the data folder belongs; DeleteFileA removes that file,
    // and the call simply fails when a folder or nothing is there.
    DeleteFileA(DataFolder().c_str());
  }

  static std::string File() { return DataFolder() + "\\Pinvarro.xml"; }
  // Sets the three global settings that a save writes out and a load overwrites.
  static void SetSettings(const std::string& caption, const std::string& category, bool flag) {
    ButtonCaption = caption;
    DefaultCategory = category;
    UseCategoryDefault = flag;
  }
  // The folder is created first because SetUp removed it.
  static void WriteConfig(const std::string& bytes) {
    ForceDirectories(DataFolder());
    WriteFileBytes(File(), bytes);
  }
  // Runs a load; the message of what it raised, empty when nothing.
  std::wstring Load() {
    try {
      module_.LoadConfigFromFile();
      return {};
    } catch (const Exception& e) {
      // An exception with an empty message still counts as a failed load, because an empty result
      // means success.
      return e.Message().empty() ? L"(empty message)" : e.Message();
    }
  }

  // Declared before module_, so it is constructed before the module and destroyed after it.
  ComApartment apartment_;
  TAddInModule module_;
};

// A true flag is written as -1. The regex accepts any timestamp digits, but the captured time
// separator must repeat, so "03:04:05" and "03.04.05" match while a mixed one does not.
TEST_F(ConfigFile, WritesTheDocumentedLayout) {
  SetSettings("Pinvarro", "[Pinvarro]", true);
  module_.SaveConfigToFile();
  const std::string bytes = ReadFileBytes(File());
  const std::regex layout(
      "<\\?xml version=\"1\\.0\" encoding=\"UTF-8\" \\?>\r\n"
      "<!--Pinvarro configuration - DO NOT MODIFY-->\r\n"
      "<!--Modified \\d{4}-\\d{2}-\\d{2} \\d{2}(.)\\d{2}\\1\\d{2}-->\r\n"
      "<config>\r\n"
      "  <mainbutton>\r\n"
      "    <buttoncaption>Pinvarro</buttoncaption>\r\n"
      "  </mainbutton>\r\n"
      "  <setup>\r\n"
      "    <CategoryStringDef>\\[Pinvarro\\]</CategoryStringDef>\r\n"
      "    <categdef>-1</categdef>\r\n"
      "  </setup>\r\n"
      "</config>");
  // regex_match must cover the whole string, so any trailing byte fails the check.
  EXPECT_TRUE(std::regex_match(bytes, layout)) << bytes;
  // A single entry shows that no temporary or backup file remains beside the written file.
  EXPECT_EQ(std::vector<std::string>{"Pinvarro.xml"}, FolderNames(DataFolder()));
}

// Each case saves, checks one fragment of the file, then changes every setting before loading. The
// values that come back must therefore come from the file. Empty texts become self-closing
// elements, markup characters become entities (the apostrophe becomes &apos;), and ANSI text in
// memory is stored as UTF-8.
TEST_F(ConfigFile, SettingsSurviveAWriteAndARead) {
  struct Case {
    std::string caption;
    std::string category;
    bool flag;
    std::string inFile;  // a piece the file must hold
  } cases[] = {
      {"Pinvarro", "[Pinvarro]", true, "<categdef>-1</categdef>"},
      {"", "", false, "<buttoncaption/>\r\n  </mainbutton>\r\n  <setup>\r\n    <CategoryStringDef/>\r\n"
                      "    <categdef>0</categdef>"},
      {"A&B", "<\"x\"> 'y'", true, "<CategoryStringDef>&lt;&quot;x&quot;&gt; &apos;y&apos;</CategoryStringDef>"},
      {WideToAnsi(L"Caf\u00e9"), WideToAnsi(L"\u00c4rger"), false, "\xC3\x84rger"},  // UTF-8 in the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFile);
    SetSettings(c.caption, c.category, c.flag);
    module_.SaveConfigToFile();
    EXPECT_NE(std::string::npos, ReadFileBytes(File()).find(c.inFile));
    // The flag is set to the opposite value, so a load that skips categdef cannot pass by chance.
    SetSettings("other", "other", !c.flag);
    EXPECT_EQ(L"", Load());
    EXPECT_EQ(c.caption, ButtonCaption);
    EXPECT_EQ(c.category, DefaultCategory);
    EXPECT_EQ(c.flag, UseCategoryDefault);
  }
}

// The cases show the reader's rules. A missing file gives "[Pinvarro]" and true but keeps the
// caption. A flag of 0, 0.0 or False in any case reads as false, other numbers and true read as
// true, and any other text is an error after caption and category are already set. Element names
// are case-sensitive, the root's name is not checked, and a trailing comment makes the load read
// nothing. The caption comes only from mainbutton's first child, repeated elements end with the
// last one, and only the exact declaration or a byte-order mark makes the text read as UTF-8.
TEST_F(ConfigFile, ReadingGivesWhatTheFileHolds) {
  const std::string cafeUtf8 = "Caf\xC3\xA9";
  struct Case {
    const char* name;
    std::string file;  // none when empty: no file at all
    bool startFlag;
    std::string caption;
    std::string category;
    bool flag;
    std::wstring error;  // the beginning of the message; none when empty
  } cases[] = {
      {"no file", "", false, "start", "[Pinvarro]", true, L""},
      {"categdef 1", WrittenLayout("Cap", "Cat", "1"), false, "Cap", "Cat", true, L""},
      {"categdef 2", WrittenLayout("Cap", "Cat", "2"), false, "Cap", "Cat", true, L""},
      {"categdef -1", WrittenLayout("Cap", "Cat", "-1"), false, "Cap", "Cat", true, L""},
      {"categdef TRUE", WrittenLayout("Cap", "Cat", "TRUE"), false, "Cap", "Cat", true, L""},
      {"categdef true", WrittenLayout("Cap", "Cat", "true"), false, "Cap", "Cat", true, L""},
      {"categdef 0", WrittenLayout("Cap", "Cat", "0"), true, "Cap", "Cat", false, L""},
      {"categdef 0.0", WrittenLayout("Cap", "Cat", "0.0"), true, "Cap", "Cat", false, L""},
      {"categdef False", WrittenLayout("Cap", "Cat", "False"), true, "Cap", "Cat", false, L""},
      {"categdef yes", WrittenLayout("Cap", "Cat", "yes"), false, "Cap", "Cat", false,
       L"'yes' is not a valid boolean value"},
      {"categdef empty", WrittenLayout("Cap", "Cat", ""), false, "Cap", "Cat", false,
       L"'' is not a valid boolean value"},
      {"empty caption and category", WrittenLayout("", "", "-1"), false, "", "", true, L""},
      {"entities", WrittenLayout("a&amp;b", "&lt;&quot;x&quot;&gt; &apos;y&apos;", "-1"), false, "a&b",
       "<\"x\"> 'y'", true, L""},
      {"not well-formed", "<config><mainbutton>", false, "start", "startcat", false, L"XML syntax error"},
      {"empty file", "", false, "start", "startcat", false, L"XML syntax error"},
      {"document type", "<?xml version=\"1.0\"?><!DOCTYPE config [<!ENTITY e \"boom\">]>"
                        "<config><setup><CategoryStringDef>&e;</CategoryStringDef></setup></config>",
       false, "start", "startcat", false, L"The XML document may not declare a document type."},
      {"mainbutton without children",
       "<config><mainbutton/><setup><CategoryStringDef>Cat</CategoryStringDef></setup></config>", false, "start",
       "startcat", false, L"List index out of bounds (0)"},
      {"mainbutton holding only layout",
       "<config>\r\n  <mainbutton>\r\n  </mainbutton>\r\n</config>", false, "start", "startcat", false,
       L"List index out of bounds (0)"},
      {"names in another case",
       "<config><Setup><CategoryStringDef>Cat</CategoryStringDef></Setup><setup><categDef>-1</categDef></setup>"
       "</config>",
       false, "start", "startcat", false, L""},
      {"comment after config", WrittenLayout("Cap", "Cat", "-1") + "\r\n<!--later-->", false, "start", "startcat",
       false, L""},
      {"root with another name", "<settings><setup><CategoryStringDef>Cat</CategoryStringDef></setup></settings>",
       false, "start", "Cat", false, L""},
      {"mainbutton starting with a comment",
       "<config><mainbutton><!--x--><buttoncaption>Cap</buttoncaption></mainbutton></config>", false, "start",
       "startcat", false, L""},
      {"repeated elements",
       "<config><setup><CategoryStringDef>A</CategoryStringDef></setup>"
       "<setup><CategoryStringDef>B</CategoryStringDef></setup></config>",
       false, "start", "B", false, L""},
      {"declaration in other letter case", "<?xml version=\"1.0\" encoding=\"utf-8\" ?><config><setup>"
                                           "<CategoryStringDef>" + cafeUtf8 + "</CategoryStringDef></setup></config>",
       false, "start", WideToAnsi(L"Caf\u00e9"), false, L""},
      {"no declaration", "<config><setup><CategoryStringDef>" + cafeUtf8 + "</CategoryStringDef></setup></config>",
       false, "start", cafeUtf8, false, L""},
      {"declaration in single quotes", "<?xml version='1.0' encoding='UTF-8' ?><config><setup><CategoryStringDef>" +
                                           cafeUtf8 + "</CategoryStringDef></setup></config>",
       false, "start", cafeUtf8, false, L""},
      {"byte-order mark", "\xEF\xBB\xBF" + WrittenLayout("Cap", cafeUtf8, "-1"), false, "Cap",
       WideToAnsi(L"Caf\u00e9"), true, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveTree(DataFolder());
    // An empty file field means no file at all, except in the "empty file" case, which writes zero
    // bytes.
    if (!c.file.empty() || std::string(c.name) == "empty file") WriteConfig(c.file);
    SetSettings("start", "startcat", c.startFlag);
    const std::wstring error = Load();
    if (c.error.empty()) {
      EXPECT_EQ(L"", error);
    } else {
      // A case fixes only how the message begins, so the check compares that prefix alone.
      EXPECT_TRUE(error.starts_with(c.error)) << WideToUtf8(error);
    }
    EXPECT_EQ(c.caption, ButtonCaption);
    EXPECT_EQ(c.category, DefaultCategory);
    EXPECT_EQ(c.flag, UseCategoryDefault);
    // The data folder exists after every load, even one that failed or found no file.
    EXPECT_TRUE(DirectoryExists(DataFolder())) << "reading makes the folder";
  }
}

// XmlToFileText puts kDeclaration in place of any declaration, or adds it to empty text, and
// writes the rest as UTF-8. FileTextToXml decodes as UTF-8 only when the bytes begin with
// kDeclaration, ignoring letter case. Other spacing, another version or a cut-off declaration
// falls back to ANSI.
TEST_F(ConfigFile, TextConversionsKeepTheDeclarationRule) {
  struct ToFile {
    std::wstring xml;
    std::string bytes;
  } toFile[] = {
      {L"", kDeclaration},
      {L"<?xml version=\"1.0\"?>", kDeclaration},
      {L"<?xml version=\"1.0\"?>\r\n<a>\u00e9</a>", kDeclaration + "\r\n<a>\xC3\xA9</a>"},
  };
  for (const ToFile& c : toFile) {
    SCOPED_TRACE(WideToUtf8(c.xml));
    EXPECT_EQ(c.bytes, XmlToFileText(c.xml));
  }
  struct FromFile {
    std::string bytes;
    bool utf8;
  } fromFile[] = {
      {kDeclaration + "\xC3\xA9", true},
      {"<?XML VERSION=\"1.0\" ENCODING=\"utf-8\" ?>\xC3\xA9", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xC3\xA9", false},   // another spacing
      {"<?xml version=\"1.1\" encoding=\"UTF-8\" ?>\xC3\xA9", false},  // another version
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?", false},           // too short
  };
  for (const FromFile& c : fromFile) {
    SCOPED_TRACE(c.bytes);
    // When utf8 is false, the expected text is the two bytes C3 A9 read in the ANSI code page, not
    // one "é".
    EXPECT_EQ(c.utf8 ? Utf8ToWide(c.bytes) : AnsiToWide(c.bytes), FileTextToXml(c.bytes));
  }
}

// Reset deletes the file whether or not it exists. It restores the default category and flag but
// keeps the caption ("kept").
TEST_F(ConfigFile, ResetDeletesTheFileAndGivesTheDefaults) {
  for (const bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "with a file" : "without a file");
    RemoveTree(DataFolder());
    if (withFile) WriteConfig(WrittenLayout("Cap", "Other", "0"));
    SetSettings("kept", "startcat", false);
    module_.ResetConfigFile();
    EXPECT_FALSE(FileExists(File()));
    EXPECT_EQ("kept", ButtonCaption);
    EXPECT_EQ("[Pinvarro]", DefaultCategory);
    EXPECT_TRUE(UseCategoryDefault);
  }
}

// Each case blocks the replacement of an existing file before saving. The save must throw
// EFileError "Cannot create file", leave the old bytes whole and leave no copy behind.
TEST_F(ConfigFile, AFailedWriteLeavesTheOldFileWhole) {
  const std::string old = WrittenLayout("Old", "Old", "0");
  struct Case {
    const char* name;
    std::function<void()> block;
    std::function<void()> unblock;
  };
  // Declared outside the lambdas so that the block and unblock steps of one case share the handle
  // by reference.
  HANDLE reader = INVALID_HANDLE_VALUE;
  Case cases[] = {
      {"read-only file", [] { SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY); },
       [] { SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL); }},
      {"file open in a reader",
       [&] {
         // With read-only sharing, no one else can open the file for writing or deleting while
         // this handle is open.
         reader = CreateFileA(File().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
       },
       [&] { CloseHandle(reader); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveTree(DataFolder());
    WriteConfig(old);
    c.block();
    SetSettings("New", "New", true);
    try {
      module_.SaveConfigToFile();
      // Reached only when the save did not throw, which fails the test.
      ADD_FAILURE() << "the write succeeded";
    } catch (const EFileError& e) {
      EXPECT_TRUE(e.Message().starts_with(L"Cannot create file \"" + AnsiToWide(File()) + L"\".")) << e.what();
    }
    // Unblocking comes before the checks so that the next case's RemoveTree, and TearDown, can
    // delete the file.
    c.unblock();
    EXPECT_EQ(old, ReadFileBytes(File()));
    EXPECT_EQ(std::vector<std::string>{"Pinvarro.xml"}, FolderNames(DataFolder())) << "no copy left behind";
  }
}

// A plain file at the folder's path makes a load act as if no file exists (no error, defaults),
// while a save throws EFileError.
TEST_F(ConfigFile, AFolderThatCannotBeMadeGivesDefaultsAndAFailingWrite) {
  WriteFileBytes(DataFolder(), "a file where the folder belongs");
  EXPECT_EQ(L"", Load());
  EXPECT_EQ("[Pinvarro]", DefaultCategory);
  EXPECT_THROW(module_.SaveConfigToFile(), EFileError);
}

TEST_F(ConfigFile, AFileLockedByAWriterCanNeitherBeReadNorWritten) {
  const std::string old = WrittenLayout("Old", "Old", "0");
  WriteConfig(old);
  // Share mode 0 refuses every other open while the handle lives, so both the read and the write
  // must fail. The handle closes when the test body ends.
  const unique_hfile writer(CreateFileA(File().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(writer);
  EXPECT_TRUE(Load().starts_with(L"Cannot open file"));
  EXPECT_EQ("startcat", DefaultCategory);
  EXPECT_THROW(module_.SaveConfigToFile(), EFileError);
}

// WriteAllBytes must compare the count that Write returns with the size asked for, and throw
// EFileError naming the path when fewer bytes were taken.
TEST_F(ConfigFile, AShortWriteIsAnError) {
  // A disk that fills up part-way through.
  class HalfStream : public TStream {
   public:
    // For the 10 bytes below, this reports 5 written.
    size_t Write(const void*, size_t size) override { return size / 2; }
    int64_t Position() override { return 0; }
  } stream;
  try {
    WriteAllBytes(stream, "0123456789", "C:\\x\\Pinvarro.xml");
    ADD_FAILURE() << "the short write went unnoticed";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message().starts_with(L"Cannot write file \"C:\\x\\Pinvarro.xml\".")) << e.what();
  }
}

// Start-up as Outlook runs it, through the add-in object, against files as
// an unlucky user's machine has them: start-up ends, shows at most the one
// box that says why, and stores the settings whenever it could read them.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override {
    // Signalling the release event first lets a holder process that is still running close the
    // file and end before Clean deletes it.
    SetEvent(release_.get());
    Clean();
  }
  void Clean() {
    // The link is removed on its own before the trees are. Clearing linked_ stops a second Clean
    // from trying again.
    if (linked_) RemoveSymbolicLink(File());
    linked_ = false;
    RemoveTree(DataFolder());
    RemoveTree(Links());
  }

  static std::string File() { return DataFolder() + "\\Pinvarro.xml"; }
  // Where links lead: a folder apart from the data folder.
  static std::string Links() { return DataFolder() + "-links"; }

  // Another program holds the file open for reading with this sharing
  // (letters r, w, d) until the test ends.
  void HoldOpen(const std::string& sharing) {
    // The event exists before the holder starts, and a manual-reset event stays signalled, so the
    // holder's signal cannot be missed.
    const unique_handle held(CreateEventW(nullptr, TRUE, FALSE, L"PinvarroFileHeld"));
    holder_ = StartProcess(L"\"" + TestProgramPath(L"file_holder.exe") + L"\" \"" + AnsiToWide(File()) + L"\" " +
                           AnsiToWide(sharing));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(held.get(), 30000)) << "the holder did not open the file";
  }
  // The configuration file becomes a link to this file.
  void LinkTo(const std::string& target) {
    ForceDirectories(DataFolder());
    ForceDirectories(Links());
    MakeSymbolicLink(File(), target);
    linked_ = true;
  }

  // Starts a fresh add-in as Outlook does after its own start-up, on a
  // thread of its own and bounded in time, answering the boxes that the case
  // expects; the texts of those boxes. Any other box fails the test.
  static std::vector<std::wstring> Start(int expectedBoxes) {
    // Held through a shared_ptr, so the lambda's copy keeps the texts alive even if RunsWithin
    // returns while the thread still runs.
    auto boxes = std::make_shared<std::vector<std::wstring>>();
    const bool ended = RunsWithin(kCaseTimeoutMs, [boxes, expectedBoxes] {
      standin::StandInOutlook outlook;
      ComPtr<IDTExtensibility2> addin;
      ASSERT_EQ(S_OK, NewPinvarroAddIn(addin));
      UiDriver driver;
      // Registers one handler per expected box. Each handler joins the box's static texts and
      // clicks OK.
      for (int i = 0; i < expectedBoxes; ++i) {
        driver.Expect([boxes](HWND box) {
          std::wstring text;
          for (const std::wstring& part : StaticTexts(box)) text += part;
          boxes->push_back(text);
          ClickButton(box, L"OK");
        });
      }
      // Connects as after start-up and then disconnects as if the user closed. Both calls must
      // return S_OK.
      EXPECT_EQ(S_OK, addin->OnConnection(outlook.Application().get(), ext_cm_AfterStartup, nullptr, nullptr));
      EXPECT_EQ(S_OK, addin->OnDisconnection(ext_dm_UserClosed, nullptr));
      EXPECT_EQ(0, driver.UnexpectedCount()) << "a box that should not be";
    });
    EXPECT_TRUE(ended) << "start-up did not end";
    return *boxes;
  }

  // A manual-reset event, created unsignalled, that the holder process waits on. Its name is what
  // links it to the holder.
  unique_handle release_{CreateEventW(nullptr, TRUE, FALSE, L"PinvarroFileRelease")};
  unique_handle holder_;
  bool linked_ = false;
};

// Each case prepares an awkward file, clears the caption and flag, and starts with no box
// expected. The settings must load, and the file must be rewritten with categdef -1 at the path
// that holds the data, still reachable through File().
TEST_F(StartUp, EndsAndStoresTheSettingsWhateverShapeTheFileIsIn) {
  const std::string startValue = WrittenLayout("Cap", "Cat", "1");
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string written;  // the file's (or its target's) path
  };
  std::vector<Case> cases;
  // Each of these values reads as true, "1.5", "1e10", "007" and "+1" included, and is written
  // back as -1.
  for (const char* number : {"10", "12", "-12", "99", "1.5", "1e10", "007", "+1"}) {
    cases.push_back({number, [&, number] {
                       ForceDirectories(DataFolder());
                       WriteFileBytes(File(), WrittenLayout("Cap", "Cat", number));
                     },
                     File()});
  }
  // The holder keeps the file open but shares read and write (and delete in "rwd"), and the save
  // must still succeed without a box.
  for (const char* sharing : {"rw", "rwd"}) {
    cases.push_back({sharing, [&, sharing] {
                       ForceDirectories(DataFolder());
                       WriteFileBytes(File(), startValue);
                       HoldOpen(sharing);
                     },
                     File()});
  }
  // Reading both names afterwards shows whether the save kept the hard link's two names on one
  // file.
  const std::string hardTarget = Links() + "\\hard.xml";
  cases.push_back({"hard link", [&] {
                     ForceDirectories(DataFolder());
                     ForceDirectories(Links());
                     WriteFileBytes(hardTarget, startValue);
                     ASSERT_TRUE(CreateHardLinkA(File().c_str(), hardTarget.c_str(), nullptr));
                   },
                   hardTarget});
  const std::string linkTarget = Links() + "\\Pinvarro.xml";
  cases.push_back({"symbolic link", [&] {
                     LinkTo(linkTarget);
                     WriteFileBytes(linkTarget, startValue);
                   },
                   linkTarget});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    c.prepare();
    ButtonCaption.clear();
    UseCategoryDefault = false;
    Start(0);
    EXPECT_EQ("Cap", ButtonCaption);
    EXPECT_TRUE(UseCategoryDefault);
    // Releases the holder, expects it to exit with 0, and resets the event so the next holder
    // waits again.
    if (holder_) {
      SetEvent(release_.get());
      EXPECT_EQ(0u, WaitExitCode(holder_, 30000));
      ResetEvent(release_.get());
      holder_.reset();
    }
    const std::string stored = ReadFileBytes(c.written);
    EXPECT_NE(std::string::npos, stored.find("<categdef>-1</categdef>")) << "the settings were not stored:\n" << stored;
    EXPECT_EQ(stored, ReadFileBytes(File())) << "the link no longer leads to the file";
  }
}

// A holder that shares only reading blocks the save. Start-up shows exactly one box that says
// "Cannot create file", and the old bytes stay whole.
TEST_F(StartUp, AFileThatCannotBeWrittenStillSaysSo) {
  ForceDirectories(DataFolder());
  const std::string old = WrittenLayout("Cap", "Cat", "1");
  WriteFileBytes(File(), old);
  HoldOpen("r");
  const std::vector<std::wstring> boxes = Start(1);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::wstring::npos, boxes[0].find(L"Cannot create file")) << WideToUtf8(boxes[0]);
  SetEvent(release_.get());
  EXPECT_EQ(0u, WaitExitCode(holder_, 30000));
  EXPECT_EQ(old, ReadFileBytes(File()));
}

// A link whose target does not exist reads like a missing file: defaults for category and flag,
// the caption kept, and no box.
TEST_F(StartUp, ALinkToAMissingFileGivesTheDefaults) {
  LinkTo(Links() + "\\missing.xml");
  ButtonCaption = "kept";
  DefaultCategory = "startcat";
  UseCategoryDefault = false;
  Start(0);
  EXPECT_EQ("kept", ButtonCaption);
  EXPECT_EQ("[Pinvarro]", DefaultCategory);
  EXPECT_TRUE(UseCategoryDefault);
}

TEST_F(StartUp, AHugeDamagedValueGivesOneBoxOfBoundedLength) {
  ForceDirectories(DataFolder());
  // 1 << 20 makes a flag value of 1,048,576 'x' characters.
  const std::string damaged = WrittenLayout("Cap", "Cat", std::string(1 << 20, 'x'));
  WriteFileBytes(File(), damaged);
  const std::vector<std::wstring> boxes = Start(1);
  ASSERT_EQ(1u, boxes.size());
  // The value in the message is cut and ends with an ellipsis before the closing quote, so the box
  // stays under 1000 characters.
  EXPECT_LT(boxes[0].size(), 1000u);
  EXPECT_NE(std::wstring::npos, boxes[0].find(L"\u2026' is not a valid boolean value")) << WideToUtf8(boxes[0]);
  EXPECT_EQ(damaged, ReadFileBytes(File())) << "no write-back after a failed read";
}

// In these cases, indices 0 to 2 take the product name and 3 takes "NoValue". A numeric specifier,
// an index with no argument and a stray % leave the format text unchanged.
TEST(ProductText, FormatsWithTheProductsName) {
  struct Case {
    std::string format;
    std::string expected;
  } cases[] = {
      {"About %0:s", "About Pinvarro"},
      {"%1:s %2:s %3:s", "Pinvarro Pinvarro NoValue"},
      {"Pinvarro configuration - DO NOT MODIFY", "Pinvarro configuration - DO NOT MODIFY"},
      {"%0:d items", "%0:d items"},  // a specifier that wants a number
      {"%4:s", "%4:s"},              // no fifth argument
      {"100%", "100%"},              // malformed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.expected, FormatProductText(c.format));
  }
  EXPECT_STREQ("Pinvarro", ProductName);
}

}  // namespace
