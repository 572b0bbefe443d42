// What the stand-in tells a test about the calls made on it: the log, the
// faults it was told to inject, and who still holds its objects.
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/outlook/standin_fixture.h"

using namespace standin;

namespace {

// Each test starts with mail_ holding one attachment, a.txt, and shown as the explorer's
// selection.
class InstrumentationTest : public StandInTest {
 protected:
  void SetUp() override {
    AttachFile(*mail_, L"a.txt", L"a.txt");
    outlook_.ShowExplorer({mail_});
  }

  // Walks Application.ActiveWindow.Selection; the window pointer is a temporary that is dropped
  // once Selection is fetched.
  ComPtr<IDispatch> Selection() { return PropertyObject(PropertyObject(App(), L"ActiveWindow").get(), L"Selection"); }

  // Initialised before SetUp runs, so SetUp can attach to it.
  std::shared_ptr<Item> mail_ = NewMail(L"Figures");
};

TEST_F(InstrumentationTest, TheLogHoldsEveryCallWithItsArgumentsFailingOnesToo) {
  const ComPtr<IDispatch> mail = MethodObject(Selection().get(), L"Item", {Variant(1)});
  // The member is written in lower case, yet the log entry at index 3 reads MailItem.Categories,
  // so the log uses the member's own spelling.
  ASSERT_EQ(S_OK, Put(mail.get(), L"categories", Variant(L"Red")).hr);
  const ComPtr<IDispatch> attachments = PropertyObject(mail.get(), L"Attachments");
  // The file does not exist, so Add fails with DISP_E_EXCEPTION, yet it is still logged as entry
  // 5.
  EXPECT_EQ(DISP_E_EXCEPTION,
            CallMethod(attachments.get(), L"Add", {Variant(L"C:\\missing.txt"), Omitted(), Variant(app_.get())}).hr);

  // The lookups that fetch the intermediate objects are logged too, which makes six entries.
  const std::vector<std::wstring> expected = {L"Application.ActiveWindow", L"Explorer.Selection",   L"Selection.Item",
                                              L"MailItem.Categories",      L"MailItem.Attachments", L"Attachments.Add"};
  EXPECT_EQ(expected, outlook_.CallNames());
  const auto& calls = outlook_.Calls();
  ASSERT_EQ(expected.size(), calls.size());
  EXPECT_EQ(Access::Get, calls[0].access);
  EXPECT_EQ(Access::Call, calls[2].access);
  ASSERT_EQ(1u, calls[2].args.size());
  EXPECT_EQ(1, calls[2].args[0].AsInt());
  EXPECT_EQ(Access::Put, calls[3].access);
  ASSERT_EQ(1u, calls[3].args.size());
  EXPECT_EQ(L"Red", calls[3].args[0].AsString());
  // The omitted argument is left out; the object is named, not held.
  ASSERT_EQ(2u, calls[5].args.size());
  EXPECT_EQ(L"C:\\missing.txt", calls[5].args[0].AsString());
  EXPECT_EQ(L"<object>", calls[5].args[1].AsString());

  outlook_.ClearCalls();
  EXPECT_TRUE(outlook_.Calls().empty());
}

// A fault matches on object and member, with the member compared case-insensitively ("count" still
// matches) and an empty object matching any object. When at is nonzero, only the at-th matching
// call fails, counted over every call the fault matches. So "second call only" hits read 2, the
// second Selection read, and "third call of any object" counts all Count reads and also hits read
// 2.
TEST_F(InstrumentationTest, FaultsFailTheChosenCallsWithTheirTextAndCode) {
  const struct {
    const char* name;
    const wchar_t* object;
    const wchar_t* member;
    int at;
    std::vector<bool> fails;  // of four Count reads, alternating Selection and Attachments
  } cases[] = {
      {"every call", L"Selection", L"Count", 0, {true, false, true, false}},
      {"second call only", L"Selection", L"Count", 2, {false, false, true, false}},
      {"any object", L"", L"count", 0, {true, true, true, true}},
      {"third call of any object", L"", L"Count", 3, {false, false, true, false}},
      {"another member", L"Selection", L"Item", 0, {false, false, false, false}},
  };
  const ComPtr<IDispatch> selection = Selection();
  const ComPtr<IDispatch> attachments =
      PropertyObject(MethodObject(selection.get(), L"Item", {Variant(1)}).get(), L"Attachments");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The chosen code comes back in scode, while hr is always DISP_E_EXCEPTION.
    outlook_.FailMember(c.object, c.member, L"Outlook is busy.", c.at, RPC_E_CALL_REJECTED);
    for (size_t i = 0; i < c.fails.size(); ++i) {
      SCOPED_TRACE(i);
      // Even reads go to the selection and odd reads to the attachments.
      const DispatchResult result = Get((i % 2 ? attachments : selection).get(), L"Count");
      if (c.fails[i]) {
        EXPECT_EQ(DISP_E_EXCEPTION, result.hr);
        EXPECT_EQ(RPC_E_CALL_REJECTED, result.scode);
        EXPECT_EQ(L"Outlook is busy.", result.description);
      } else {
        EXPECT_EQ(S_OK, result.hr);
      }
    }
    // Each case's fault is removed before the next is set; because "second call only" still
    // expects read 2 to fail after four earlier reads, a new fault counts its calls afresh.
    outlook_.ClearFaults();
  }
  // A failing call changes nothing.
  outlook_.FailMember(L"Attachment", L"Delete");
  const DispatchResult refused = CallMethod(MethodObject(attachments.get(), L"Item", {Variant(1)}).get(), L"Delete");
  EXPECT_EQ(L"The operation failed.", refused.description);
  EXPECT_EQ(E_FAIL, refused.scode);
  // The refused Delete leaves the attachment in place.
  EXPECT_EQ(1u, mail_->attachments.size());
}

TEST_F(InstrumentationTest, CountsShowWhatCallersStillHold) {
  app_.reset();
  EXPECT_EQ(0, outlook_.LiveObjects());
  EXPECT_EQ(0, outlook_.OutsideReferences());
  EXPECT_EQ(L"nothing", outlook_.LiveObjectSummary());
  {
    // Taking the application adds exactly one outside reference.
    const ComPtr<IDispatch> app = outlook_.Application();
    EXPECT_EQ(1, outlook_.OutsideReferences());
    const ComPtr<IDispatch> selection = PropertyObject(PropertyObject(app.get(), L"ActiveWindow").get(), L"Selection");
    ComPtr<IDispatch> mail = MethodObject(selection.get(), L"Item", {Variant(1)});
    ComPtr<IDispatch> attachment =
        MethodObject(PropertyObject(mail.get(), L"Attachments").get(), L"Item", {Variant(1)});
    const ComPtr<IDispatch> asMail = mail.query<IDispatch>(IID__MailItem);
    EXPECT_EQ(3, outlook_.LiveObjects());
    // The five references are the five pointers held here; the window from ActiveWindow was a
    // temporary and holds none by now.
    EXPECT_EQ(5, outlook_.OutsideReferences());
    // One of the mail's two pointers goes, so the reference count falls while the mail stays live
    // through asMail.
    mail.reset();
    EXPECT_EQ(3, outlook_.LiveObjects());
    EXPECT_EQ(4, outlook_.OutsideReferences());
    EXPECT_NE(std::wstring::npos, outlook_.LiveObjectSummary().find(L"Attachment: 1 ref"));
    EXPECT_NE(std::wstring::npos, outlook_.LiveObjectSummary().find(L"Application: 1 ref"));
  }
  // Leaving the block releases every pointer, so the counts return to zero.
  EXPECT_EQ(0, outlook_.LiveObjects());
  EXPECT_EQ(0, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
}

TEST_F(InstrumentationTest, ResultsNobodyAskedForAreReleased) {
  const ComPtr<IDispatch> app = outlook_.Application();
  app_.reset();
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(L"ActiveWindow");
  ASSERT_EQ(S_OK, app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
  DISPPARAMS none{};
  ASSERT_EQ(S_OK,
            app->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, outlook_.LiveObjects());
  EXPECT_EQ(1, outlook_.OutsideReferences());
}

TEST_F(InstrumentationTest, CallsOfMembersAnObjectLacksAreLoggedAsAskedAndStillFail) {
  const ComPtr<IDispatch> mail = MethodObject(Selection().get(), L"Item", {Variant(1)});
  // A fault on a member no object has does not change the unknown-name result.
  outlook_.FailMember(L"", L"quit");
  outlook_.ClearCalls();
  EXPECT_EQ(DISP_E_UNKNOWNNAME, Get(App(), L"quit").hr);
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CallMethod(mail.get(), L"Send").hr);
  // Subject is a known name but cannot be written here, so the put is logged under its own
  // spelling and still fails.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Put(mail.get(), L"subject", Variant(L"Changed")).hr);
  // A put-by-reference is logged as Access::Put, with its argument.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Dispatch(mail.get(), L"Save", DISPATCH_PROPERTYPUTREF, {Variant(1)}).hr);
  DISPPARAMS none{};
  // An id that GetIDsOfNames never handed out is logged as "DISPID 4711" with Access::Call.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
            App()->Invoke(4711, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
  // The failed put left the subject as it was.
  EXPECT_EQ(L"Figures", mail_->subject);

  const struct {
    const wchar_t* object;
    const wchar_t* member;
    Access access;
    size_t args;
  } expected[] = {
      {L"Application", L"quit", Access::Lookup, 0},      {L"MailItem", L"Send", Access::Lookup, 0},
      {L"MailItem", L"Subject", Access::Put, 1},         {L"MailItem", L"Save", Access::Put, 1},
      {L"Application", L"DISPID 4711", Access::Call, 0},
  };
  const auto& calls = outlook_.Calls();
  ASSERT_EQ(std::size(expected), calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(WideToUtf8(expected[i].member));
    EXPECT_EQ(expected[i].object, calls[i].object);
    EXPECT_EQ(expected[i].member, calls[i].member);
    EXPECT_EQ(expected[i].access, calls[i].access);
    EXPECT_EQ(expected[i].args, calls[i].args.size());
    // Every one of the five entries is marked unknown, which is what keeps FaultSweep from turning
    // them into cases.
    EXPECT_FALSE(calls[i].known);
  }
  // The argument of a failed put is still kept in the log.
  EXPECT_EQ(L"Changed", calls[2].args[0].AsString());
}

TEST_F(InstrumentationTest, AccessFaultsTellAPropertysReadFromItsWrite) {
  const ComPtr<IDispatch> mail = MethodObject(Selection().get(), L"Item", {Variant(1)});
  const struct {
    const char* name;
    Access access;
    int at;
    // Of read, write, read, write, and a read invoked as a method (as
    // Visual Basic reads a property): it is a read all the same.
    std::vector<bool> fails;
  } cases[] = {
      {"every read", Access::Get, 0, {true, false, true, false, true}},
      {"every write", Access::Put, 0, {false, true, false, true, false}},
      {"second read", Access::Get, 2, {false, false, true, false, false}},
      {"first write", Access::Put, 1, {false, true, false, false, false}},
      {"a call of a property", Access::Call, 0, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mail_->categories = L"Red";
    // The member is given in lower case and still matches. For an access fault, at counts only
    // calls of that access: "second read" hits index 2, the second Get, and "first write" hits
    // index 1.
    outlook_.FailAccess(L"MailItem", L"categories", c.access, L"Outlook is busy.", c.at, RPC_E_CALL_REJECTED);
    // A braced initialiser evaluates its elements in order, so the calls run read, write, read,
    // write, call as the fails vectors assume.
    const DispatchResult results[] = {Get(mail.get(), L"Categories"), Put(mail.get(), L"Categories", Variant(L"Blue")),
                                      Get(mail.get(), L"Categories"), Put(mail.get(), L"Categories", Variant(L"Green")),
                                      CallMethod(mail.get(), L"Categories")};
    for (size_t i = 0; i < c.fails.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.fails[i] ? DISP_E_EXCEPTION : S_OK, results[i].hr);
      EXPECT_EQ(c.fails[i] ? RPC_E_CALL_REJECTED : S_OK, results[i].scode);
    }
    // A failing write changes nothing.
    EXPECT_EQ(c.fails[3] ? (c.fails[1] ? L"Red" : L"Blue") : L"Green", mail_->categories);
    outlook_.ClearFaults();
  }
  // A member fault still fails every access.
  outlook_.FailMember(L"MailItem", L"Categories");
  EXPECT_EQ(DISP_E_EXCEPTION, Get(mail.get(), L"Categories").hr);
  EXPECT_EQ(DISP_E_EXCEPTION, Put(mail.get(), L"Categories", Variant(L"Blue")).hr);
}

TEST_F(InstrumentationTest, AReleaseTooManyShowsAndFreesNothing) {
  EXPECT_EQ(0, outlook_.OverReleases());
  // detach hands the caller the only reference, without a ComPtr to release it.
  IDispatch* mail = MethodObject(Selection().get(), L"Item", {Variant(1)}).detach();
  // The first release brings the count to zero; that is no over-release, and the mail is no longer
  // live.
  mail->Release();
  EXPECT_EQ(0, outlook_.OverReleases());
  EXPECT_EQ(0, outlook_.LiveObjects());
  mail->Release();
  EXPECT_EQ(1, outlook_.OverReleases());
  EXPECT_EQ(1, outlook_.OutsideReferences());
  EXPECT_NE(std::wstring::npos, outlook_.LiveObjectSummary().find(L"MailItem: -1 refs (released too often)"))
      << WideToUtf8(outlook_.LiveObjectSummary());
  // Still there to be looked at.
  EXPECT_EQ(L"Figures", Get(mail, L"Subject").value.AsString());

  // The application is never freed while the stand-in runs; releasing it
  // below the world's own references shows as well.
  IDispatch* app = App();
  app_.reset();
  app->Release();
  EXPECT_EQ(2, outlook_.OverReleases());
  EXPECT_NE(std::wstring::npos, outlook_.LiveObjectSummary().find(L"Application: -1 refs"));
  // Adding the reference back lowers the count to 1, so OverReleases counts objects currently
  // below zero, not release events.
  app->AddRef();
  EXPECT_EQ(1, outlook_.OverReleases());
}

// Reviving an object after its last release makes it live again, and it still maps to the same
// item.
TEST_F(InstrumentationTest, AnObjectTakenAgainAfterItsLastReleaseCountsAsLive) {
  IDispatch* mail = MethodObject(Selection().get(), L"Item", {Variant(1)}).detach();
  mail->Release();
  EXPECT_EQ(0, outlook_.LiveObjects());
  mail->AddRef();
  EXPECT_EQ(1, outlook_.LiveObjects());
  EXPECT_EQ(mail_, outlook_.ItemBehind(mail));
  mail->Release();
  EXPECT_EQ(0, outlook_.LiveObjects());
  // The calls balance out, so nothing is counted as released too often.
  EXPECT_EQ(0, outlook_.OverReleases());
}

}  // namespace
