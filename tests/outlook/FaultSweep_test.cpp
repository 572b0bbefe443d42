// Fault sweeps: one case per logged call, counted as FailAccess counts.
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/outlook/fault_sweep.h"
#include "tests/outlook/standin_fixture.h"

using namespace standin;

namespace {

Call Logged(const wchar_t* object, const wchar_t* member, Access access, bool known = true) {
  Call call{object, member, access};
  call.known = known;
  return call;
}

// Cases come out in log order, and each object, member and access triple is numbered on its own
// from 1. For example, the two MailItem.Categories gets become #1 and #2 while the put between
// them is a separate #1, and NoteItem.Categories starts again at #1. The two unknown entries (the
// Quit lookup and the Subject put) give no case.
TEST(FaultSweep, CountsEachObjectMemberAndAccessOnItsOwnAndSkipsUnknownMembers) {
  const std::vector<Call> log = {
      Logged(L"Application", L"ActiveWindow", Access::Get),
      Logged(L"MailItem", L"Categories", Access::Get),
      Logged(L"MailItem", L"Categories", Access::Put),
      Logged(L"NoteItem", L"Categories", Access::Get),
      Logged(L"MailItem", L"Categories", Access::Get),
      Logged(L"Application", L"Quit", Access::Lookup, false),
      Logged(L"MailItem", L"Subject", Access::Put, false),
      Logged(L"MailItem", L"Save", Access::Call),
      Logged(L"MailItem", L"Save", Access::Call),
  };
  const struct {
    const wchar_t* object;
    const wchar_t* member;
    Access access;
    int at;
    const char* label;
  } expected[] = {
      {L"Application", L"ActiveWindow", Access::Get, 1, "Application.ActiveWindow#1 (get)"},
      {L"MailItem", L"Categories", Access::Get, 1, "MailItem.Categories#1 (get)"},
      {L"MailItem", L"Categories", Access::Put, 1, "MailItem.Categories#1 (put)"},
      {L"NoteItem", L"Categories", Access::Get, 1, "NoteItem.Categories#1 (get)"},
      {L"MailItem", L"Categories", Access::Get, 2, "MailItem.Categories#2 (get)"},
      {L"MailItem", L"Save", Access::Call, 1, "MailItem.Save#1 (call)"},
      {L"MailItem", L"Save", Access::Call, 2, "MailItem.Save#2 (call)"},
  };
  const auto cases = FaultSweep(log);
  // Nine logged calls less the two unknown ones leave seven cases.
  ASSERT_EQ(std::size(expected), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(expected[i].object, cases[i].object);
    EXPECT_EQ(expected[i].member, cases[i].member);
    EXPECT_EQ(expected[i].access, cases[i].access);
    EXPECT_EQ(expected[i].at, cases[i].at);
    EXPECT_EQ(expected[i].label, cases[i].label);
  }
  // An empty log yields no cases.
  EXPECT_TRUE(FaultSweep({}).empty());
}

// A command that reads the selected mail's categories twice, writes them
// and saves; it stops at the first failing call and returns it.
DispatchResult TagSelectedMail(IDispatch* app) {
  // Each step returns the failing result at once, so the first failed call is always the last one
  // logged.
  DispatchResult result = Get(app, L"ActiveWindow");
  if (FAILED(result.hr)) return result;
  const ComPtr<IDispatch> window = result.value.AsDispatch();
  if (FAILED((result = Get(window.get(), L"Selection")).hr)) return result;
  const ComPtr<IDispatch> selection = result.value.AsDispatch();
  // Item takes a 1-based index, so this fetches the first selected item.
  if (FAILED((result = CallMethod(selection.get(), L"Item", {Variant(1)})).hr)) return result;
  const ComPtr<IDispatch> mail = result.value.AsDispatch();
  // Two reads log MailItem.Categories get twice, which gives the sweep a #1 and a #2 case for the
  // same triple.
  for (int read = 0; read < 2; ++read)
    if (FAILED((result = Get(mail.get(), L"Categories")).hr)) return result;
  if (FAILED((result = Put(mail.get(), L"Categories", Variant(L"Tagged"))).hr)) return result;
  return CallMethod(mail.get(), L"Save");
}

class FaultSweepRun : public StandInTest {};

// A clean run logs seven known calls: ActiveWindow, Selection, Item, two Categories gets, one put
// and Save. Each case then fails only the at-th matching access. Because the command stops at its
// first failure, the last logged call must be exactly that case's call.
TEST_F(FaultSweepRun, EachCaseFailsExactlyItsOwnCall) {
  const auto mail = NewMail(L"Offer");
  outlook_.ShowExplorer({mail});
  // Clearing first lets the sweep see only the command's own calls.
  outlook_.ClearCalls();
  ASSERT_EQ(S_OK, TagSelectedMail(App()).hr);
  const auto cases = FaultSweep(outlook_.Calls());
  ASSERT_EQ(7u, cases.size());
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.label);
    mail->categories.clear();
    outlook_.ClearFaults();
    outlook_.ClearCalls();
    outlook_.FailAccess(c.object, c.member, c.access, L"Swept.", c.at);
    const DispatchResult failed = TagSelectedMail(App());
    EXPECT_EQ(L"Swept.", failed.description);
    ASSERT_FALSE(outlook_.Calls().empty());
    const Call& last = outlook_.Calls().back();
    EXPECT_EQ(c.object, last.object);
    EXPECT_EQ(c.member, last.member);
    EXPECT_EQ(c.access, last.access);
  }
  // Only the fixture's application is still held.
  EXPECT_EQ(1, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
}

}  // namespace
