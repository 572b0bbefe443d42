// Mail and note items, their attachments and the item files between them.
#include <gtest/gtest.h>

#include "outlook/ItemFile.h"
#include "platform/base/files.h"
#include "platform/base/handle.h"
#include "platform/base/text.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/test_support.h"

using namespace standin;

namespace {

// Each test gets its own folder under local app data, removed before and after so files left over
// from another run cannot change the outcome.
class ItemsTest : public StandInTest {
 protected:
  void SetUp() override {
    // folder_ is a narrow string; PathOf widens it for the COM calls.
    folder_ = GetLocalAppDataPath() + "\\PinvarroStandInTest";
    RemoveTree(folder_);
    ASSERT_TRUE(ForceDirectories(folder_));
    outlook_.ShowExplorer({mail_});
  }
  void TearDown() override { RemoveTree(folder_); }

  std::wstring PathOf(const std::wstring& name) const { return AnsiToWide(folder_) + L"\\" + name; }
  // Walks Application.ActiveWindow.Selection.Item(1) afresh on every call, so each call returns a
  // newly fetched mail pointer.
  ComPtr<IDispatch> Mail() {
    return MethodObject(PropertyObject(PropertyObject(App(), L"ActiveWindow").get(), L"Selection").get(), L"Item",
                        {Variant(1)});
  }
  ComPtr<IDispatch> Attachments() { return PropertyObject(Mail().get(), L"Attachments"); }

  std::string folder_;
  // Subject "Quarterly figures" and categories "Red" are what the reads below expect.
  std::shared_ptr<Item> mail_ = NewMail(L"Quarterly figures", L"Red");
};

TEST_F(ItemsTest, MailPropertiesReadAndChangeTheMail) {
  const ComPtr<IDispatch> mail = Mail();
  EXPECT_EQ(L"Quarterly figures", Get(mail.get(), L"Subject").value.AsString());
  EXPECT_EQ(L"Red", Get(mail.get(), L"Categories").value.AsString());
  // Reading properties does not mark the mail as changed.
  EXPECT_FALSE(mail_->dirty);

  EXPECT_EQ(S_OK, Put(mail.get(), L"Categories", Variant(L"Red, Ελληνικά 😀")).hr);
  EXPECT_EQ(S_OK, Put(mail.get(), L"FlagIcon", Variant(olYellowFlagIcon)).hr);
  EXPECT_EQ(L"Red, Ελληνικά 😀", mail_->categories);
  EXPECT_EQ(olYellowFlagIcon, Get(mail.get(), L"FlagIcon").value.AsInt());
  EXPECT_TRUE(mail_->dirty);
  // Writing alone does not count as a save.
  EXPECT_EQ(0, mail_->saveCount);

  // Save raises saveCount and clears dirty.
  EXPECT_EQ(S_OK, CallMethod(mail.get(), L"Save").hr);
  EXPECT_EQ(1, mail_->saveCount);
  EXPECT_FALSE(mail_->dirty);
}

// The subject is the body up to the first CR or LF, whichever comes first. A body that starts with
// a break, or is empty, has an empty subject.
TEST_F(ItemsTest, ANoteItemsSubjectIsTheFirstLineOfItsBody) {
  const struct {
    const wchar_t* body;
    const wchar_t* subject;
  } cases[] = {
      {L"Call Anna  -  [kvz]\r\nabout the offer\r\n", L"Call Anna  -  [kvz]"},
      {L"one\nline", L"one"},
      {L"one\rline", L"one"},
      {L"no break", L"no break"},
      {L"\r\nstarts empty", L""},
      {L"", L""},
  };
  // One note object is reused across all cases; each Put replaces the whole body.
  const ComPtr<IDispatch> note = MethodObject(App(), L"CreateItem", {Variant(olNoteItem)});
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.body));
    ASSERT_EQ(S_OK, Put(note.get(), L"Body", Variant(c.body)).hr);
    EXPECT_EQ(c.body, Get(note.get(), L"Body").value.AsString());
    EXPECT_EQ(c.subject, Get(note.get(), L"Subject").value.AsString());
  }
}

// The note is saved to a file and attached by value; the source file is then deleted and the
// attachment saved out again. That copy must reopen as a note with the same body and categories.
TEST_F(ItemsTest, ASavedNoteTravelsThroughAMailAndReopensWithBodyAndCategories) {
  const std::wstring body = L"Call Anna  -  [kvz]\r\nΕλληνικά, 中文 and 😀\r\n";
  const ComPtr<IDispatch> note = MethodObject(App(), L"CreateItem", {Variant(olNoteItem)});
  ASSERT_EQ(S_OK, Put(note.get(), L"Body", Variant(body)).hr);
  ASSERT_EQ(S_OK, Put(note.get(), L"Categories", Variant(L"[-kvz-]")).hr);
  const std::wstring saved = PathOf(L"noteItem.msg");
  ASSERT_EQ(S_OK, CallMethod(note.get(), L"SaveAs", {Variant(saved)}).hr);

  const DispatchResult added = CallMethod(Attachments().get(), L"Add", {Variant(saved), Variant(olByValue)});
  ASSERT_EQ(S_OK, added.hr);
  const ComPtr<IDispatch> attachment = added.value.AsDispatch();
  ASSERT_TRUE(attachment.query<IDispatch>(IID_Attachment));
  // By value: the mail keeps its copy when the file goes.
  ASSERT_TRUE(DeleteFileW(saved.c_str()));
  // Adding an attachment marks the mail as changed.
  EXPECT_TRUE(mail_->dirty);
  EXPECT_EQ(L"Call Anna  -  [kvz]", Get(attachment.get(), L"DisplayName").value.AsString());
  // The file name is taken from the note's subject, with its brackets dropped and ".msg" added.
  EXPECT_EQ(L"Call Anna  -  kvz.msg", Get(attachment.get(), L"FileName").value.AsString());

  const std::wstring out = PathOf(L"Call Anna  -  kvz.msg");
  ASSERT_EQ(S_OK, CallMethod(attachment.get(), L"SaveAsFile", {Variant(out)}).hr);
  // SaveAsFile writes the stored bytes unchanged.
  EXPECT_EQ(mail_->attachments[0]->content, ReadFileBytes(WideToAnsi(out)));

  const ComPtr<IDispatch> reopened = MethodObject(App(), L"CreateItemFromTemplate", {Variant(out)});
  ASSERT_TRUE(reopened.query<IDispatch>(IID__NoteItem));
  EXPECT_EQ(body, Get(reopened.get(), L"Body").value.AsString());
  EXPECT_EQ(L"[-kvz-]", Get(reopened.get(), L"Categories").value.AsString());
  // The created items are the note from CreateItem and the reopened one, in that order.
  ASSERT_EQ(2u, outlook_.CreatedItems().size());
  EXPECT_EQ(outlook_.CreatedItems()[1], outlook_.ItemBehind(reopened.get()));
}

// The display name is the subject as given, or "Untitled" when it is empty. The file name drops
// characters that a Windows file name cannot hold, tabs and brackets, then adds ".msg". For
// example, "[[x]]" becomes "x.msg", while non-ASCII characters stay.
TEST_F(ItemsTest, AnAttachedItemIsNamedAfterItsSubject) {
  const struct {
    const wchar_t* subject;
    const wchar_t* displayName;
    const wchar_t* fileName;
  } cases[] = {
      {L"Call Anna  -  [kvz]", L"Call Anna  -  [kvz]", L"Call Anna  -  kvz.msg"},
      {L"a\\b/c:d*e?f\"g<h>i|j", L"a\\b/c:d*e?f\"g<h>i|j", L"abcdefghij.msg"},
      {L"tab\there", L"tab\there", L"tabhere.msg"},
      {L"[[x]]", L"[[x]]", L"x.msg"},
      {L"Ελληνικά 😀", L"Ελληνικά 😀", L"Ελληνικά 😀.msg"},
      {L"", L"Untitled", L"Untitled.msg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.subject));
    const auto names = AttachedItemNames(c.subject);
    EXPECT_EQ(c.displayName, names.displayName);
    EXPECT_EQ(c.fileName, names.fileName);

    // The body's first line is the subject, so AttachNote must produce the same names as
    // AttachedItemNames.
    const auto attachment = AttachNote(*mail_, std::wstring(c.subject) + L"\r\nmore\r\n", L"[-kvz-]");
    EXPECT_EQ(c.displayName, attachment->displayName);
    EXPECT_EQ(c.fileName, attachment->fileName);
  }
}

TEST_F(ItemsTest, OtherFilesAreAttachedUnderTheirOwnName) {
  const std::wstring path = PathOf(L"report 2024.pdf");
  WriteFileBytes(WideToAnsi(path), "%PDF-1.4");
  const ComPtr<IDispatch> attachments = Attachments();

  // With only a path, both names come from the path's last part.
  ASSERT_EQ(S_OK, CallMethod(attachments.get(), L"Add", {Variant(path)}).hr);
  // The fourth argument sets the display name; the file name still comes from the path.
  ASSERT_EQ(S_OK, CallMethod(attachments.get(), L"Add", {Variant(path), Omitted(), Omitted(), Variant(L"Shown")}).hr);
  ASSERT_EQ(2u, mail_->attachments.size());
  EXPECT_EQ(L"report 2024.pdf", mail_->attachments[0]->displayName);
  EXPECT_EQ(L"report 2024.pdf", mail_->attachments[0]->fileName);
  EXPECT_EQ("%PDF-1.4", mail_->attachments[0]->content);
  EXPECT_EQ(L"Shown", mail_->attachments[1]->displayName);
  EXPECT_EQ(L"report 2024.pdf", mail_->attachments[1]->fileName);
}

// Names that look like paths or device names are reported back unchanged, whatever they contain.
TEST_F(ItemsTest, AttachmentsReportHostileNamesAsGiven) {
  const wchar_t* names[] = {L"..\\..\\evil.txt", L"C:\\Windows\\win.ini", L"CON", L"a/b.txt", L"\\\\server\\share\\x"};
  for (const wchar_t* name : names) AttachFile(*mail_, name, name, "x");
  const ComPtr<IDispatch> attachments = Attachments();
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
    SCOPED_TRACE(WideToUtf8(names[i]));
    // Item is 1-based.
    const ComPtr<IDispatch> attachment = MethodObject(attachments.get(), L"Item", {Variant(i + 1)});
    EXPECT_EQ(names[i], Get(attachment.get(), L"DisplayName").value.AsString());
    EXPECT_EQ(names[i], Get(attachment.get(), L"FileName").value.AsString());
  }
}

// Deleting the second of three attachments shifts c.txt to index 2. The pointer still held for the
// deleted one answers every member with the same deletion error.
TEST_F(ItemsTest, DeleteRemovesTheAttachmentAndRenumbersTheRest) {
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) AttachFile(*mail_, name, name);
  const ComPtr<IDispatch> attachments = Attachments();
  const ComPtr<IDispatch> second = MethodObject(attachments.get(), L"Item", {Variant(2)});
  ASSERT_EQ(S_OK, CallMethod(second.get(), L"Delete").hr);
  EXPECT_TRUE(mail_->dirty);

  EXPECT_EQ(2, Get(attachments.get(), L"Count").value.AsInt());
  EXPECT_EQ(L"c.txt", Get(MethodObject(attachments.get(), L"Item", {Variant(2)}).get(), L"FileName").value.AsString());
  for (const wchar_t* member : {L"DisplayName", L"Delete"}) {
    SCOPED_TRACE(WideToUtf8(member));
    // Even Delete, read as a property, fails with the deletion description.
    const DispatchResult gone = Get(second.get(), member);
    EXPECT_EQ(DISP_E_EXCEPTION, gone.hr);
    EXPECT_EQ(L"The attachment has been deleted.", gone.description);
  }
  EXPECT_EQ(2u, mail_->attachments.size());
}

// The attachment's own file name "..\\escaped.txt" plays no part; the bytes go to the target path.
// Windows resolves "sub\\.." there, so the file lands directly in the folder.
TEST_F(ItemsTest, SaveAsFileWritesTheAttachmentWhereverItIsTold) {
  AttachFile(*mail_, L"x", L"..\\escaped.txt", "payload");
  const ComPtr<IDispatch> attachment = MethodObject(Attachments().get(), L"Item", {Variant(1)});
  const std::wstring target = PathOf(L"sub\\..\\plain.txt");
  ASSERT_EQ(S_OK, CallMethod(attachment.get(), L"SaveAsFile", {Variant(target)}).hr);
  EXPECT_EQ("payload", ReadFileBytes(folder_ + "\\plain.txt"));

  const DispatchResult failed = CallMethod(attachment.get(), L"SaveAsFile", {Variant(PathOf(L"missing\\x.txt"))});
  EXPECT_EQ(DISP_E_EXCEPTION, failed.hr);
  // rfind from position 0 returning 0 checks that the description begins with this text.
  EXPECT_EQ(
      0u, failed.description.rfind(L"Cannot save the attachment. Cannot create file: " + PathOf(L"missing\\x.txt"), 0))
      << WideToUtf8(failed.description);
}

// A file that is not an item is refused, and nothing is added to CreatedItems.
TEST_F(ItemsTest, CreateItemFromTemplateRefusesFilesThatHoldNoItem) {
  const std::wstring path = PathOf(L"plain.msg");
  WriteFileBytes(WideToAnsi(path), "just text");
  const DispatchResult result = CallMethod(App(), L"CreateItemFromTemplate", {Variant(path)});
  EXPECT_EQ(DISP_E_EXCEPTION, result.hr);
  EXPECT_EQ(L"Cannot open file: " + path + L". The file is not an Outlook item.", result.description);
  EXPECT_TRUE(outlook_.CreatedItems().empty());
}

// With no script, the dialog changes nothing. A scripted dialog is passed the current categories,
// and whatever it returns becomes the new categories and marks the mail dirty. A member fault
// fails the call before the script can change anything.
TEST_F(ItemsTest, TheCategoriesDialogDoesWhatTheTestScripted) {
  const ComPtr<IDispatch> mail = Mail();
  ASSERT_EQ(S_OK, CallMethod(mail.get(), L"ShowCategoriesDialog").hr);
  EXPECT_EQ(L"Red", mail_->categories);
  EXPECT_FALSE(mail_->dirty);

  std::wstring shown;
  outlook_.ScriptCategoriesDialog([&](const std::wstring& categories) {
    shown = categories;
    return L"Red, [Pinvarro]";
  });
  ASSERT_EQ(S_OK, CallMethod(mail.get(), L"ShowCategoriesDialog").hr);
  EXPECT_EQ(L"Red", shown);
  EXPECT_EQ(L"Red, [Pinvarro]", Get(mail.get(), L"Categories").value.AsString());
  EXPECT_TRUE(mail_->dirty);

  outlook_.FailMember(L"MailItem", L"ShowCategoriesDialog", L"The dialog could not be shown.");
  const DispatchResult failed = CallMethod(mail.get(), L"ShowCategoriesDialog");
  EXPECT_EQ(DISP_E_EXCEPTION, failed.hr);
  EXPECT_EQ(L"The dialog could not be shown.", failed.description);
  EXPECT_EQ(L"Red, [Pinvarro]", mail_->categories);
}

TEST_F(ItemsTest, KeptOpenItemFilesCannotBeDeletedWhileTheirItemLives) {
  // While set, every file an item was opened from, saved to or attached from stays open for as
  // long as an object of that item is held.
  outlook_.KeepItemFilesOpen(true);
  const std::wstring path = PathOf(L"noteItem.msg");
  enum class Way { FromTemplate, SaveAs, Attach };
  const struct {
    const char* name;
    Way way;
  } cases[] = {
      {"the file an item was opened from", Way::FromTemplate},
      {"the file a note was saved to", Way::SaveAs},
      {"the file attached to a mail", Way::Attach},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SaveAs writes the file itself; the other two ways need a note file already present.
    if (c.way != Way::SaveAs) WriteFileBytes(WideToAnsi(path), WriteItemFile(*NewNote(L"Kept\r\n")));
    // The objects of the item, released last first.
    std::vector<ComPtr<IDispatch>> objects;
    if (c.way == Way::FromTemplate) objects.push_back(MethodObject(App(), L"CreateItemFromTemplate", {Variant(path)}));
    if (c.way == Way::SaveAs) {
      objects.push_back(MethodObject(App(), L"CreateItem", {Variant(olNoteItem)}));
      ASSERT_EQ(S_OK, CallMethod(objects[0].get(), L"SaveAs", {Variant(path)}).hr);
    }
    if (c.way == Way::Attach) {
      objects.push_back(Mail());
      objects.push_back(PropertyObject(objects[0].get(), L"Attachments"));
      // The attachment chain is held as mail, attachments, then attachment, and the file must stay
      // locked until the last of them, the mail, is gone.
      objects.push_back(MethodObject(objects[1].get(), L"Add", {Variant(path)}));
    }
    while (!objects.empty()) {
      SCOPED_TRACE(objects.size());
      // Delete is not shared, so deleting fails with a sharing violation.
      EXPECT_FALSE(DeleteFileW(path.c_str()));
      EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
      // Reading and writing are shared.
      EXPECT_TRUE(
          unique_hfile(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
      objects.pop_back();
    }
    // Once every object is released, the file can be deleted, which also leaves the path free for
    // the next case.
    EXPECT_TRUE(DeleteFileW(path.c_str())) << GetLastError();
  }
}

}  // namespace
