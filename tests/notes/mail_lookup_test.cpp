#include "addin/notes/MailLookup.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/notes/seen_box.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/ui_driver.h"

using standin::ItemKind;
using standin::NewItem;
using standin::NewMail;

namespace {

enum class Window { Explorer, Inspector, None };

class MailLookupTest : public StandInTest {};

TEST_F(MailLookupTest, FindsTheOneMailOrTellsWhyNot) {
  const auto mail = NewMail(L"Offer");
  const auto other = NewMail(L"Reminder");
  const auto contact = NewItem(ItemKind::Contact, L"Anna");
  const auto meeting = NewItem(ItemKind::MeetingRequest, L"Review");
  const struct {
    const char* name;
    Window window;
    std::vector<std::shared_ptr<standin::Item>> shown;
    const wchar_t* failObject;
    const wchar_t* failMember;
    TLookupFailure failure;
  } cases[] = {
      {"one selected mail", Window::Explorer, {mail}, nullptr, nullptr, TLookupFailure::lfNone},
      {"nothing selected", Window::Explorer, {}, nullptr, nullptr, TLookupFailure::lfSelectionNotSingle},
      {"two mails selected", Window::Explorer, {mail, other}, nullptr, nullptr, TLookupFailure::lfSelectionNotSingle},
      {"a contact selected", Window::Explorer, {contact}, nullptr, nullptr, TLookupFailure::lfSelectedNotMail},
      {"a meeting request selected", Window::Explorer, {meeting}, nullptr, nullptr,
       TLookupFailure::lfSelectedNotMail},
      {"selected item unreadable", Window::Explorer, {mail}, L"Selection", L"Item", TLookupFailure::lfSelectedNotMail},
      {"message window on a mail", Window::Inspector, {mail}, nullptr, nullptr, TLookupFailure::lfNone},
      {"message window on a contact", Window::Inspector, {contact}, nullptr, nullptr,
       TLookupFailure::lfInspectorNotMail},
      {"message window on nothing", Window::Inspector, {nullptr}, nullptr, nullptr,
       TLookupFailure::lfInspectorNotMail},
      {"message window item unreadable", Window::Inspector, {mail}, L"Inspector", L"CurrentItem",
       TLookupFailure::lfInspectorNotMail},
      {"no active window", Window::None, {}, nullptr, nullptr, TLookupFailure::lfInspectorNotMail},
      {"selection unreadable", Window::Explorer, {mail}, L"Explorer", L"Selection", TLookupFailure::lfNoUsableWindow},
      {"selection count unreadable", Window::Explorer, {mail}, L"Selection", L"Count",
       TLookupFailure::lfNoUsableWindow},
      {"active window unreadable", Window::Explorer, {mail}, L"Application", L"ActiveWindow",
       TLookupFailure::lfNoUsableWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.window == Window::Explorer) outlook_.ShowExplorer(c.shown);
    if (c.window == Window::Inspector) outlook_.ShowInspector(c.shown.front());
    if (c.window == Window::None) outlook_.ShowNoWindow();
    outlook_.ClearFaults();
    if (c.failObject) outlook_.FailMember(c.failObject, c.failMember, L"Outlook could not do it.");
    const long before = outlook_.OutsideReferences();
    {
      const TMailLookup lookup = GetActiveMailItem(App());
      EXPECT_EQ(c.failure, lookup.Failure);
      if (c.failure == TLookupFailure::lfNone)
        EXPECT_EQ(c.shown.front(), outlook_.ItemBehind(lookup.MailItem.get()));
      else
        EXPECT_FALSE(lookup.MailItem);
    }
    EXPECT_EQ(before, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  }
}

TEST(LookupMessages, EachCommandShowsItsOwnTextWithCancelAlone) {
  const struct {
    TLookupFailure failure;
    TNoteCommand command;
    const wchar_t* title;
    const wchar_t* text;
  } cases[] = {
      {TLookupFailure::lfSelectionNotSingle, TNoteCommand::ncAddEditNote, L"Information",
       L"Select a single e-mail message to add a Note."},
      {TLookupFailure::lfSelectedNotMail, TNoteCommand::ncAddEditNote, L"Information",
       L"Select an e-mail to add a note."},
      {TLookupFailure::lfInspectorNotMail, TNoteCommand::ncAddEditNote, L"Information",
       L"Select an e-mail to add a note."},
      {TLookupFailure::lfNoUsableWindow, TNoteCommand::ncAddEditNote, L"Warning",
       L"An error occurred - we're sorry about the inconvenience."},
      {TLookupFailure::lfSelectionNotSingle, TNoteCommand::ncDeleteNote, L"Information",
       L"Select a single e-mail message."},
      {TLookupFailure::lfSelectedNotMail, TNoteCommand::ncDeleteNote, L"Information", L"Select an e-mail message."},
      {TLookupFailure::lfInspectorNotMail, TNoteCommand::ncDeleteNote, L"Information", L"Select an e-mail messsage."},
      {TLookupFailure::lfNoUsableWindow, TNoteCommand::ncDeleteNote, L"Warning",
       L"An error occurred - we're sorry about the inconvenience."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    UiDriver driver;
    SeenBox box;
    driver.Expect(ReadAndCancel(box));
    ShowLookupFailure(c.failure, c.command);
    EXPECT_EQ(std::vector<std::wstring>{c.title}, driver.Seen());
    EXPECT_TRUE(box.Says(c.text));
    EXPECT_EQ(std::vector<std::wstring>{L"Cancel"}, box.buttons);
  }
}

}  // namespace
