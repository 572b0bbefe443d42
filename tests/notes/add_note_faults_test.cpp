// Add/Edit Note when Outlook refuses a call: every call of a successful run
// is failed in turn, and each run must end in the one box meant for its step
// (none where the failure is ignored), leave the mail unsaved unless the
// failure came before anything that counts, and leave nothing behind.
#include "outlook/OutlookRegistration.h"
#include "platform/base/registry.h"
#include "tests/notes/note_command_fixture.h"
#include "tests/notes/seen_box.h"
#include "tests/outlook/fault_sweep.h"

using standin::Access;
using standin::AttachFile;
using standin::AttachNote;
using standin::NewMail;

namespace {

const wchar_t kFailureText[] = L"An error occurred - we're sorry about the inconvenience.";
const wchar_t kOfficeKey[] = L"Software\\Microsoft\\Office\\11.0";

// Where in the command a call stands, and so what its failure must give.
enum class Step {
  Registration,  // ignored: the note is still added
  Lookup,        // the lookup's box
  BeforeEditor,  // the failure box, the editor never shown
  AfterEditor,   // the editor, then the failure box
};

class AddNoteFaults : public NoteCommandTest {
 protected:
  void TearDown() override {
    NoteCommandTest::TearDown();
    EXPECT_EQ(0, outlook_.OverReleases()) << WideToUtf8(outlook_.LiveObjectSummary());
    standin::UnregisterOutlookClass();
    DeleteRegTree(HKEY_CURRENT_USER, kOfficeKey);
  }

  // The same world for every run: a mail with two notes among its
  // attachments and a store without the category; the registration not yet
  // tried in this process.
  std::shared_ptr<standin::Item> Prepare() {
    auto mail = NewMail(L"Offer", L"Red");
    AttachFile(*mail, L"Plan.pdf", L"Plan.pdf", "plan");
    AttachNote(*mail, L"First  -  [kvz]\r\none\r\n", L"[-kvz-]");
    AttachNote(*mail, L"Second  -  [kvz]\r\ntwo\r\n", L"[-kvz-]");
    outlook_.ShowExplorer({mail});
    if (outlook_.Stores().empty()) outlook_.AddStore(L"Mailbox");
    outlook_.Stores()[0]->categories = {{L"Red"}};
    outlook_.ClearFaults();
    outlook_.ClearCalls();
    CategoriesRegistered = false;
    return mail;
  }

  // The user's part: a line typed at the end, then OK.
  static void Confirm(HWND editor) {
    const HWND memo = EditorMemo(editor);
    const int end = GetWindowTextLengthW(memo);
    SetSelection(memo, end, end);
    TypeText(memo, L"third");
    ClickButton(editor, L"OK");
  }

  // The steps of the calls of a successful run, in the log's order.
  std::vector<Step> ReferenceRun() {
    const auto mail = Prepare();
    size_t editorAt = 0;
    {
      UiDriver driver;
      driver.Expect([&](HWND editor) {
        editorAt = outlook_.Calls().size();
        Confirm(editor);
      });
      EXPECT_EQ(S_OK, ClickAddNote());
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Plan.pdf", L"First  -  [kvz]"}), Names(*mail));
    EXPECT_EQ(1, mail->saveCount);
    ExpectNothingLeft();

    std::vector<Step> steps;
    Step step = Step::Registration;
    const auto& calls = outlook_.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::wstring name = calls[i].object + L"." + calls[i].member;
      if (step == Step::Registration && name == L"Application.ActiveWindow") step = Step::Lookup;
      if (i == editorAt) step = Step::AfterEditor;
      if (calls[i].known) steps.push_back(step);
      if (name == L"Selection.Item") step = Step::BeforeEditor;
    }
    return steps;
  }

  static std::vector<std::wstring> Names(const standin::Item& mail) {
    std::vector<std::wstring> names;
    for (const auto& attachment : mail.attachments) names.push_back(attachment->displayName);
    return names;
  }

  void Sweep() {
    outlook_.KeepItemFilesOpen(true);
    const std::vector<Step> steps = ReferenceRun();
    const auto cases = standin::FaultSweep(outlook_.Calls());
    ASSERT_EQ(steps.size(), cases.size());
    ASSERT_FALSE(cases.empty());
    for (size_t i = 0; i < cases.size(); ++i) {
      const standin::FaultCase& c = cases[i];
      SCOPED_TRACE(c.label);
      const auto mail = Prepare();
      const auto before = mail->attachments;
      outlook_.FailAccess(c.object, c.member, c.access, L"Outlook refused.", c.at);

      const Step step = steps[i];
      const bool lookupItem = step == Step::Lookup && c.object == L"Selection" && c.member == L"Item";
      std::vector<std::wstring> expected;
      SeenBox box;
      UiDriver driver;
      if (step == Step::Registration || step == Step::AfterEditor) {
        expected.push_back(L"Enter your note");
        driver.Expect(Confirm);
      }
      if (step != Step::Registration) {
        expected.push_back(lookupItem ? L"Information" : L"Warning");
        driver.Expect(ReadAndCancel(box));
      }
      EXPECT_EQ(S_OK, ClickAddNote());
      EXPECT_EQ(expected, driver.Seen());
      if (step == Step::Registration) {
        EXPECT_EQ((std::vector<std::wstring>{L"Plan.pdf", L"First  -  [kvz]"}), Names(*mail));
        EXPECT_EQ(1, mail->saveCount);
      } else {
        const wchar_t* text = lookupItem ? L"Select an e-mail to add a note." : kFailureText;
        EXPECT_TRUE(box.Says(text));
        EXPECT_EQ(std::vector<std::wstring>{L"Cancel"}, box.buttons);
        EXPECT_EQ(0, mail->saveCount) << "the mail is not saved";
        if (step != Step::AfterEditor) {
          EXPECT_EQ(before, mail->attachments) << "nothing changed";
        }
      }
      ExpectNothingLeft();
    }
  }
};

TEST_F(AddNoteFaults, EveryRefusedCallOfLaterOutlooksEndsInItsOneBox) {
  standin::RegisterOutlookClass(standin::OutlookVersion::Outlook2016);
  IsOutlook2003 = false;
  Sweep();
}

TEST_F(AddNoteFaults, EveryRefusedCallOfOutlook2003EndsInItsOneBox) {
  standin::RegisterOutlookClass(standin::OutlookVersion::Outlook2003);
  IsOutlook2003 = true;
  Sweep();
}

}  // namespace
