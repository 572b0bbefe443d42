#include "addin/notes/NoteAttachment.h"

#include <gtest/gtest.h>

#include "addin/notes/OleAccess.h"
#include "platform/base/files.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/test_support.h"

using standin::AttachFile;
using standin::AttachNote;
using standin::NewMail;

namespace {

int FilesInDataFolder() {
  int count = 0;
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((DataFolder() + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do count += !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  while (FindNextFileA(find, &entry));
  FindClose(find);
  return count;
}

class NoteAttachmentTest : public StandInTest {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    outlook_.ShowExplorer({mail_});
  }
  void TearDown() override { RemoveTree(DataFolder()); }

  // Attachment i of the mail, as the add-in reaches it.
  ComPtr<IDispatch> AttachmentAt(int32_t index) {
    const auto window = OleGetObject(App(), L"ActiveWindow");
    const auto selection = OleGetObject(window.get(), L"Selection");
    const auto mail = OleGetObject(selection.get(), L"Item", {Variant(int32_t{1})});
    const auto attachments = OleGetObject(mail.get(), L"Attachments");
    return OleGetObject(attachments.get(), L"Item", {Variant(index)});
  }

  std::shared_ptr<standin::Item> mail_ = NewMail(L"Offer");
};

TEST_F(NoteAttachmentTest, RecognisesNotesByBothNamesWithoutRegardToCase) {
  const struct { const wchar_t* display; const wchar_t* file; bool note; bool fileRead; } cases[] = {
      {L"Call Anna  -  [kvz]", L"Call Anna  -  kvz.msg", true, true},
      {L"CALL ANNA  -  [KVZ]", L"CALL ANNA  -  KVZ.MSG", true, true},
      {L"Call Anna - [kvz]", L"Call Anna -  kvz.msg", false, false},
      {L"Call Anna  -  [kvz]", L"Call Anna.msg", false, true},
      {L"Figures.xlsx", L"Figures  -  kvz.msg", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.display) + L" / " + c.file));
    mail_->attachments.clear();
    AttachFile(*mail_, c.display, c.file);
    const auto attachment = AttachmentAt(1);
    outlook_.ClearCalls();
    EXPECT_EQ(c.note, IsNoteAttachment(attachment.get()));
    const auto calls = outlook_.CallNames();
    EXPECT_EQ(c.fileRead, std::find(calls.begin(), calls.end(), L"Attachment.FileName") != calls.end());
  }
}

TEST_F(NoteAttachmentTest, ReadsANoteBackAndLeavesNoFileBehind) {
  // The second note's first line, and so its file name, lies outside the
  // ANSI code page.
  const std::wstring bodies[] = {
      L"Call Anna  -  [kvz]\r\n\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u4e2d\u6587 \U0001F4CC\r\n",
      L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u2603  -  [kvz]\r\nsecond line\r\n",
  };
  for (const auto& body : bodies) {
    SCOPED_TRACE(WideToUtf8(body));
    mail_->attachments.clear();
    AttachNote(*mail_, body, L"[-kvz-]");
    const long before = outlook_.OutsideReferences();
    {
      const TNoteRead read = ReadNoteAttachment(App(), AttachmentAt(1).get());
      EXPECT_EQ(body, read.Text);
      ASSERT_TRUE(read.NoteItem);
      EXPECT_EQ(body, outlook_.ItemBehind(read.NoteItem.get())->body);
    }
    EXPECT_EQ(before, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((AnsiToWide(DataFolder()) + L"\\*.msg").c_str(), &entry);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find) << "left behind: " << WideToUtf8(entry.cFileName);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
  }
}

TEST_F(NoteAttachmentTest, AnItemThatIsNoNoteOfOursReadsEmptyAndIsEmptied) {
  const struct { const wchar_t* body; const wchar_t* categories; } cases[] = {
      {L"Call Anna  -  [kvz]\r\n", L"Business"},
      {L"Call Anna  -  [kvz]\r\n", L""},
      {L"", L"[-kvz-]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.body) + L" / " + c.categories));
    mail_->attachments.clear();
    // Named as a note, whatever its content.
    const auto file = AttachNote(*mail_, c.body, c.categories);
    file->displayName = L"Call Anna  -  [kvz]";
    file->fileName = L"Call Anna  -  kvz.msg";
    const TNoteRead read = ReadNoteAttachment(App(), AttachmentAt(1).get());
    EXPECT_EQ(L"", read.Text);
    EXPECT_EQ(L"", outlook_.ItemBehind(read.NoteItem.get())->body);
  }
}

TEST_F(NoteAttachmentTest, EveryFailingOutlookCallReachesTheCallerAndLeaksNothing) {
  AttachNote(*mail_, L"Call Anna  -  [kvz]\r\n", L"[-kvz-]");
  const struct { const wchar_t* object; const wchar_t* member; } cases[] = {
      {L"Attachment", L"FileName"},   {L"Attachment", L"SaveAsFile"}, {L"Application", L"CreateItemFromTemplate"},
      {L"NoteItem", L"Body"},         {L"NoteItem", L"Categories"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.object) + L"." + c.member));
    const long before = outlook_.OutsideReferences();
    {
      const auto attachment = AttachmentAt(1);
      outlook_.ClearFaults();
      outlook_.FailMember(c.object, c.member, L"Outlook refused.");
      try {
        ReadNoteAttachment(App(), attachment.get());
        ADD_FAILURE() << "no failure";
      } catch (const EOleError& e) {
        EXPECT_EQ(L"Outlook refused.", e.Message());
      }
      outlook_.ClearFaults();
    }
    EXPECT_EQ(before, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
    EXPECT_FALSE(FileExists(DataFolder() + "\\Call Anna  -  kvz.msg")) << "the saved file goes on every way out";
  }
}

TEST_F(NoteAttachmentTest, HostileFileNamesNeverWriteOutsideTheDataFolderNorOverOurFiles) {
  ForceDirectories(DataFolder());
  WriteFileBytes(DataFolder() + "\\Pinvarro.xml", "settings");
  WriteFileBytes(DataFolder() + "\\PinvarroLogFile.txt", "log\r\n");
  const std::string parent = GetLocalAppDataPath();
  const wchar_t* const names[] = {
      L"..\\escaped -  kvz.msg", L"../escaped -  kvz.msg", L"Z:\\tmp\\escaped -  kvz.msg", L"Pinvarro.xml",
      L"PINVARROLOGFILE.TXT",    L"NUL",                   L"..",
      L"x -  kvz.msg\\..\\..\\escaped -  kvz.msg", L"CON .msg", L"COM1 .txt", L"LPT\u00B9.msg",
  };
  for (const wchar_t* name : names) {
    SCOPED_TRACE(WideToUtf8(name));
    mail_->attachments.clear();
    AttachFile(*mail_, L"Call Anna  -  [kvz]", name, "not an item file");
    // The content is no item Outlook can open: the read fails after saving.
    EXPECT_THROW(ReadNoteAttachment(App(), AttachmentAt(1).get()), EOleError);
    EXPECT_FALSE(FileExists(parent + "\\escaped -  kvz.msg"));
    EXPECT_FALSE(FileExists("Z:\\tmp\\escaped -  kvz.msg"));
    EXPECT_EQ("settings", ReadFileBytes(DataFolder() + "\\Pinvarro.xml"));
    EXPECT_EQ("log\r\n", ReadFileBytes(DataFolder() + "\\PinvarroLogFile.txt"));
    EXPECT_EQ(2, FilesInDataFolder()) << "nothing but the two files of ours is left";
  }
}

}  // namespace
