// How the stand-in's objects answer COM: which interfaces they take, how
// IDispatch finds and calls their members, and how a call fails.
#include <ocidl.h>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/outlook/standin_fixture.h"

using namespace standin;

namespace {

struct Step {
  const wchar_t* member;
  std::vector<Variant> args;
};

// Follows object-valued members from the application.
ComPtr<IDispatch> Reach(IDispatch* app, const std::vector<Step>& path) {
  ComPtr<IDispatch> object(app);
  for (const Step& step : path) {
    if (!object) break;
    object = PropertyObject(object.get(), step.member, step.args);
  }
  return object;
}

const std::vector<Step> kMailPath = {{L"ActiveWindow"}, {L"Selection"}, {L"Item", {Variant(1)}}};
const std::vector<Step> kNoteItemPath = {{L"CreateItem", {Variant(olNoteItem)}}};
const std::vector<Step> kAttachmentsPath = {
    {L"ActiveWindow"}, {L"Selection"}, {L"Item", {Variant(1)}}, {L"Attachments"}};
const std::vector<Step> kCategoriesPath = {
    {L"GetNamespace", {Variant(L"MAPI")}}, {L"Stores"}, {L"Item", {Variant(1)}}, {L"Categories"}};

struct NamedIid {
  const char* name;
  IID iid;
};
const NamedIid kOutlookIids[] = {
    {"_Application", IID__Application},
    {"_NameSpace", IID__NameSpace},
    {"_Explorer", IID__Explorer},
    {"_Inspector", IID__Inspector},
    {"Selection", IID_Selection},
    {"_MailItem", IID__MailItem},
    {"_NoteItem", IID__NoteItem},
    {"_ContactItem", IID__ContactItem},
    {"_MeetingItem", IID__MeetingItem},
    {"Attachments", IID_Attachments},
    {"Attachment", IID_Attachment},
    {"_Stores", IID__Stores},
    {"_Store", IID__Store},
    {"_Categories", IID__Categories},
    {"_Category", IID__Category},
};
// Interfaces that Outlook's real objects also carry; the stand-in's do not.
const IID kOtherIids[] = {IID_IProvideClassInfo, IID_IConnectionPointContainer, IID_ISupportErrorInfo,
                          IID_IEnumVARIANT};

class DispatchTest : public StandInTest {
 protected:
  void SetUp() override {
    AttachFile(*mail_, L"report.pdf", L"report.pdf", "%PDF");
    outlook_.ShowExplorer(selection_);
    outlook_.AddStore(L"Mailbox", {{L"Red", olCategoryColorRed}, {L"Blue"}});
  }

  std::shared_ptr<Item> mail_ = NewMail(L"Quarterly figures", L"Red");
  std::vector<std::shared_ptr<Item>> selection_ = {mail_, NewItem(ItemKind::MeetingRequest, L"Review"),
                                                   NewItem(ItemKind::Contact)};
};

TEST_F(DispatchTest, EachObjectAnswersItsOwnOutlookInterfaceAndNoOther) {
  const struct {
    const char* own;
    bool inspector;
    std::vector<Step> path;
  } cases[] = {
      {"_Application", false, {}},
      {"_NameSpace", false, {{L"GetNamespace", {Variant(L"MAPI")}}}},
      {"_Explorer", false, {{L"ActiveWindow"}}},
      {"_Inspector", true, {{L"ActiveWindow"}}},
      {"Selection", false, {{L"ActiveWindow"}, {L"Selection"}}},
      {"_MailItem", false, kMailPath},
      {"_MeetingItem", false, {{L"ActiveWindow"}, {L"Selection"}, {L"Item", {Variant(2)}}}},
      {"_ContactItem", false, {{L"ActiveWindow"}, {L"Selection"}, {L"Item", {Variant(3)}}}},
      {"_NoteItem", false, kNoteItemPath},
      {"Attachments", false, kAttachmentsPath},
      {"Attachment",
       false,
       {{L"ActiveWindow"}, {L"Selection"}, {L"Item", {Variant(1)}}, {L"Attachments"}, {L"Item", {Variant(1)}}}},
      {"_Stores", false, {{L"GetNamespace", {Variant(L"MAPI")}}, {L"Stores"}}},
      {"_Store", false, {{L"GetNamespace", {Variant(L"MAPI")}}, {L"Stores"}, {L"Item", {Variant(1)}}}},
      {"_Categories", false, kCategoriesPath},
      {"_Category",
       false,
       {{L"GetNamespace", {Variant(L"MAPI")}},
        {L"Stores"},
        {L"Item", {Variant(1)}},
        {L"Categories"},
        {L"Item", {Variant(1)}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.own);
    if (c.inspector) outlook_.ShowInspector(mail_);
    const ComPtr<IDispatch> object = Reach(App(), c.path);
    ASSERT_TRUE(object);
    const auto identity = object.query<IUnknown>();
    for (const NamedIid& other : kOutlookIids) {
      SCOPED_TRACE(other.name);
      ComPtr<IDispatch> taken;
      const HRESULT hr = object->QueryInterface(other.iid, taken.put_void());
      if (std::string(other.name) == c.own) {
        ASSERT_EQ(S_OK, hr);
        // Dual: the interface is also the object's IDispatch.
        EXPECT_EQ(identity.get(), taken.query<IUnknown>().get());
      } else {
        EXPECT_EQ(E_NOINTERFACE, hr);
        EXPECT_FALSE(taken);
      }
    }
    for (const IID& other : kOtherIids) EXPECT_FALSE(object.query<IUnknown>(other));
    EXPECT_TRUE(object.query<IDispatch>(IID_IDispatch));
    if (c.inspector) outlook_.ShowExplorer(selection_);
  }
}

TEST_F(DispatchTest, ActiveWindowIsTheExplorerTheInspectorOrNothing) {
  ComPtr<IDispatch> window = PropertyObject(App(), L"ActiveWindow");
  EXPECT_TRUE(window.query<IDispatch>(IID__Explorer));
  EXPECT_FALSE(window.query<IDispatch>(IID__Inspector));

  outlook_.ShowInspector(mail_);
  window = PropertyObject(App(), L"ActiveWindow");
  EXPECT_TRUE(window.query<IDispatch>(IID__Inspector));
  EXPECT_FALSE(window.query<IDispatch>(IID__Explorer));
  EXPECT_EQ(mail_, outlook_.ItemBehind(PropertyObject(window.get(), L"CurrentItem").get()));

  outlook_.ShowInspector(nullptr);
  const DispatchResult nothingShown = Get(PropertyObject(App(), L"ActiveWindow").get(), L"CurrentItem");
  EXPECT_EQ(S_OK, nothingShown.hr);
  EXPECT_EQ(VT_DISPATCH, nothingShown.value.type());
  EXPECT_FALSE(nothingShown.value.AsDispatch());

  outlook_.ShowNoWindow();
  const DispatchResult none = Get(App(), L"ActiveWindow");
  EXPECT_EQ(S_OK, none.hr);
  EXPECT_EQ(VT_DISPATCH, none.value.type());
  EXPECT_FALSE(none.value.AsDispatch());
}

TEST_F(DispatchTest, CollectionsCountFromOneAndRefuseIndexesOutsideTheirCount) {
  const struct {
    const char* name;
    std::vector<Step> path;
    int32_t count;
  } cases[] = {
      {"Selection", {{L"ActiveWindow"}, {L"Selection"}}, 3},
      {"Attachments", kAttachmentsPath, 1},
      {"Stores", {{L"GetNamespace", {Variant(L"MAPI")}}, {L"Stores"}}, 1},
      {"Categories", kCategoriesPath, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ComPtr<IDispatch> collection = Reach(App(), c.path);
    ASSERT_TRUE(collection);
    EXPECT_EQ(c.count, Get(collection.get(), L"Count").value.AsInt());
    EXPECT_TRUE(MethodObject(collection.get(), L"Item", {Variant(1)}));
    EXPECT_TRUE(MethodObject(collection.get(), L"Item", {Variant(c.count)}));
    for (const int32_t outside : {0, -1, c.count + 1}) {
      SCOPED_TRACE(outside);
      const DispatchResult result = CallMethod(collection.get(), L"Item", {Variant(outside)});
      EXPECT_EQ(DISP_E_EXCEPTION, result.hr);
      EXPECT_EQ(DISP_E_BADINDEX, result.scode);
      EXPECT_EQ(L"Array index out of bounds.", result.description);
    }
  }
}

TEST_F(DispatchTest, ItemsComeInTheirCollectionsOrder) {
  const ComPtr<IDispatch> selection = Reach(App(), {{L"ActiveWindow"}, {L"Selection"}});
  EXPECT_EQ(mail_, outlook_.ItemBehind(MethodObject(selection.get(), L"Item", {Variant(1)}).get()));
  EXPECT_TRUE(MethodObject(selection.get(), L"Item", {Variant(2)}).query<IDispatch>(IID__MeetingItem));

  const ComPtr<IDispatch> categories = Reach(App(), kCategoriesPath);
  EXPECT_EQ(L"Red", Get(MethodObject(categories.get(), L"Item", {Variant(1)}).get(), L"Name").value.AsString());
  EXPECT_EQ(L"Blue", Get(MethodObject(categories.get(), L"Item", {Variant(2)}).get(), L"Name").value.AsString());
}

TEST_F(DispatchTest, CallsThatBreakIDispatchsRulesGetItsCodes) {
  const ComPtr<IDispatch> mail = Reach(App(), kMailPath);
  const ComPtr<IDispatch> note = Reach(App(), kNoteItemPath);
  const ComPtr<IDispatch> app(App());
  const struct {
    const char* name;
    IDispatch* object;
    const wchar_t* member;
    WORD flags;
    std::vector<Variant> args;
    HRESULT hr;
    UINT argError;
  } cases[] = {
      {"unknown member", App(), L"ActiveExplorer", DISPATCH_PROPERTYGET, {}, DISP_E_UNKNOWNNAME, 0xdeadbeef},
      {"name in other case", App(), L"activewindow", DISPATCH_PROPERTYGET, {}, S_OK, 0xdeadbeef},
      {"method as property", App(), L"CreateItem", DISPATCH_PROPERTYGET, {Variant(olMailItem)}, S_OK, 0xdeadbeef},
      {"write of a read-only property",
       mail.get(),
       L"Subject",
       DISPATCH_PROPERTYPUT,
       {Variant(L"x")},
       DISP_E_MEMBERNOTFOUND,
       0xdeadbeef},
      {"write by reference",
       mail.get(),
       L"Categories",
       DISPATCH_PROPERTYPUTREF,
       {Variant(L"x")},
       DISP_E_MEMBERNOTFOUND,
       0xdeadbeef},
      {"required argument missing", App(), L"CreateItem", DISPATCH_METHOD, {}, DISP_E_PARAMNOTOPTIONAL, 0xdeadbeef},
      {"required argument omitted",
       App(),
       L"CreateItem",
       DISPATCH_METHOD,
       {Omitted()},
       DISP_E_PARAMNOTOPTIONAL,
       0xdeadbeef},
      {"too many arguments",
       App(),
       L"CreateItem",
       DISPATCH_METHOD,
       {Variant(0), Variant(0)},
       DISP_E_BADPARAMCOUNT,
       0xdeadbeef},
      {"last argument of wrong type",
       note.get(),
       L"SaveAs",
       DISPATCH_METHOD,
       {Variant(L"C:\\n.msg"), Variant(L"x")},
       DISP_E_TYPEMISMATCH,
       0},
      {"first argument of wrong type",
       App(),
       L"CreateItemFromTemplate",
       DISPATCH_METHOD,
       {Variant(app.get()), Variant(L"folder")},
       DISP_E_TYPEMISMATCH,
       1},
      {"optional argument omitted",
       App(),
       L"CreateItemFromTemplate",
       DISPATCH_METHOD,
       {Variant(L"C:\\missing.msg"), Omitted()},
       DISP_E_EXCEPTION,
       0xdeadbeef},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DispatchResult result = Dispatch(c.object, c.member, c.flags, c.args);
    EXPECT_EQ(c.hr, result.hr) << std::hex << result.hr;
    EXPECT_EQ(c.argError, result.argError);
  }
}

TEST_F(DispatchTest, OutlooksFailuresCarryTheirTextInExcepInfo) {
  const ComPtr<IDispatch> mail = Reach(App(), kMailPath);
  const ComPtr<IDispatch> note = Reach(App(), kNoteItemPath);
  const ComPtr<IDispatch> attachments = Reach(App(), kAttachmentsPath);
  const ComPtr<IDispatch> categories = Reach(App(), kCategoriesPath);
  const std::wstring invalid = L"One or more parameter values are not valid.";
  const struct {
    const char* name;
    IDispatch* object;
    const wchar_t* member;
    WORD flags;
    std::vector<Variant> args;
    HRESULT scode;
    std::wstring text;  // the description's beginning
  } cases[] = {
      {"item type not known", App(), L"CreateItem", DISPATCH_METHOD, {Variant(3)}, E_INVALIDARG, invalid},
      {"namespace other than MAPI", App(), L"GetNamespace", DISPATCH_METHOD, {Variant(L"LDAP")}, E_INVALIDARG, invalid},
      {"flag icon outside OlFlagIcon",
       mail.get(),
       L"FlagIcon",
       DISPATCH_PROPERTYPUT,
       {Variant(7)},
       E_INVALIDARG,
       invalid},
      {"colour outside OlCategoryColor",
       categories.get(),
       L"Add",
       DISPATCH_METHOD,
       {Variant(L"X"), Variant(26)},
       E_INVALIDARG,
       invalid},
      {"save as text",
       note.get(),
       L"SaveAs",
       DISPATCH_METHOD,
       {Variant(L"C:\\n.txt"), Variant(0)},
       E_INVALIDARG,
       invalid},
      {"attach by reference",
       attachments.get(),
       L"Add",
       DISPATCH_METHOD,
       {Variant(L"C:\\a.txt"), Variant(4)},
       E_INVALIDARG,
       invalid},
      {"attach a missing file",
       attachments.get(),
       L"Add",
       DISPATCH_METHOD,
       {Variant(L"C:\\missing\\a.txt")},
       E_FAIL,
       L"Cannot find this file. Verify the path and file name are correct."},
      {"open a missing item file",
       App(),
       L"CreateItemFromTemplate",
       DISPATCH_METHOD,
       {Variant(L"C:\\missing\\n.msg")},
       E_FAIL,
       L"Cannot open file: C:\\missing\\n.msg. "},
      {"save into a missing folder",
       note.get(),
       L"SaveAs",
       DISPATCH_METHOD,
       {Variant(L"C:\\missing\\n.msg")},
       E_FAIL,
       L"Cannot save \"C:\\missing\\n.msg\". "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DispatchResult result = Dispatch(c.object, c.member, c.flags, c.args);
    ASSERT_EQ(DISP_E_EXCEPTION, result.hr) << std::hex << result.hr;
    EXPECT_EQ(c.scode, result.scode) << std::hex << result.scode;
    EXPECT_EQ(L"Outlook", result.source);
    EXPECT_EQ(0u, result.description.rfind(c.text, 0)) << WideToUtf8(result.description);
  }
  EXPECT_EQ(olNoFlagIcon, mail_->flagIcon);
  EXPECT_EQ(1u, mail_->attachments.size());
  EXPECT_EQ(2u, outlook_.Stores()[0]->categories.size());
}

TEST_F(DispatchTest, TheNamespaceGivesBackTheOneApplication) {
  const ComPtr<IDispatch> ns = MethodObject(App(), L"GetNamespace", {Variant(L"mapi")});
  const ComPtr<IDispatch> app = PropertyObject(ns.get(), L"Application");
  EXPECT_EQ(app_.query<IUnknown>().get(), app.query<IUnknown>().get());
}

TEST_F(DispatchTest, StoreCategoryListsGrowByAdd) {
  const auto second = outlook_.AddStore(L"Archive");
  const ComPtr<IDispatch> stores =
      PropertyObject(MethodObject(App(), L"GetNamespace", {Variant(L"MAPI")}).get(), L"Stores");
  EXPECT_EQ(2, Get(stores.get(), L"Count").value.AsInt());
  const ComPtr<IDispatch> categories =
      PropertyObject(MethodObject(stores.get(), L"Item", {Variant(2)}).get(), L"Categories");
  EXPECT_EQ(0, Get(categories.get(), L"Count").value.AsInt());

  const ComPtr<IDispatch> added = MethodObject(categories.get(), L"Add", {Variant(L"[Pinvarro]"), Variant(4)});
  EXPECT_EQ(L"[Pinvarro]", Get(added.get(), L"Name").value.AsString());
  ASSERT_EQ(S_OK, CallMethod(categories.get(), L"Add", {Variant(L"Plain")}).hr);
  ASSERT_EQ(2u, second->categories.size());
  EXPECT_EQ(L"[Pinvarro]", second->categories[0].name);
  EXPECT_EQ(olCategoryColorYellow, second->categories[0].color);
  EXPECT_EQ(olCategoryColorNone, second->categories[1].color);
  EXPECT_EQ(2u, outlook_.Stores()[0]->categories.size());
}

TEST_F(DispatchTest, AddRefusesACategoryNameTheListHolds) {
  const ComPtr<IDispatch> categories = Reach(App(), kCategoriesPath);
  const struct {
    const wchar_t* name;
    bool added;
  } cases[] = {
      {L"Red", false},
      {L"BLUE", false},
      {L"Redder", true},
      {L"Redder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    const size_t before = outlook_.Stores()[0]->categories.size();
    const DispatchResult result = CallMethod(categories.get(), L"Add", {Variant(c.name)});
    if (c.added) {
      EXPECT_EQ(S_OK, result.hr);
      EXPECT_EQ(before + 1, outlook_.Stores()[0]->categories.size());
    } else {
      EXPECT_EQ(DISP_E_EXCEPTION, result.hr);
      EXPECT_EQ(E_FAIL, result.scode);
      EXPECT_EQ(before, outlook_.Stores()[0]->categories.size());
    }
  }
}

TEST_F(DispatchTest, ItemTakesATextAsANameNeverAsAPosition) {
  outlook_.AddStore(L"Archive");
  const HRESULT notFound = static_cast<HRESULT>(0x8004010F);
  enum class Outcome { Found, Nothing, Fails };
  const std::vector<Step> storesPath = {{L"GetNamespace", {Variant(L"MAPI")}}, {L"Stores"}};
  const std::wstring huge(100000, L'R');
  const struct {
    const char* name;
    std::vector<Step> collection;
    std::wstring text;
    Outcome outcome;
    const wchar_t* categoryName;  // of a category found
    int32_t categoryCount;        // of a store found
  } cases[] = {
      {"category by name", kCategoriesPath, L"Blue", Outcome::Found, L"Blue", 0},
      {"category in other case", kCategoriesPath, L"bLUE", Outcome::Found, L"Blue", 0},
      {"category named by digits", kCategoriesPath, L"1", Outcome::Nothing, nullptr, 0},
      {"category by part of its name", kCategoriesPath, L"Bl", Outcome::Nothing, nullptr, 0},
      {"category by an empty name", kCategoriesPath, L"", Outcome::Nothing, nullptr, 0},
      {"category by a blank after the name", kCategoriesPath, L"Blue ", Outcome::Nothing, nullptr, 0},
      {"category by a huge name", kCategoriesPath, huge, Outcome::Nothing, nullptr, 0},
      {"store by display name", storesPath, L"Mailbox", Outcome::Found, nullptr, 2},
      {"store in other case", storesPath, L"ARCHIVE", Outcome::Found, nullptr, 0},
      {"store named by digits", storesPath, L"2", Outcome::Fails, nullptr, 0},
      {"store by an empty name", storesPath, L"", Outcome::Fails, nullptr, 0},
      {"store by a control character", storesPath, L"Mailbox\n", Outcome::Fails, nullptr, 0},
      {"selected item by digits", {{L"ActiveWindow"}, {L"Selection"}}, L"1", Outcome::Fails, nullptr, 0},
      {"selected item by subject", {{L"ActiveWindow"}, {L"Selection"}}, L"Review", Outcome::Fails, nullptr, 0},
      {"attachment by digits", kAttachmentsPath, L"1", Outcome::Fails, nullptr, 0},
      {"attachment by name", kAttachmentsPath, L"report.pdf", Outcome::Fails, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ComPtr<IDispatch> collection = Reach(App(), c.collection);
    ASSERT_TRUE(collection);
    const DispatchResult result = CallMethod(collection.get(), L"Item", {Variant(c.text)});
    if (c.outcome == Outcome::Fails) {
      EXPECT_EQ(DISP_E_EXCEPTION, result.hr);
      EXPECT_EQ(notFound, result.scode) << std::hex << result.scode;
      EXPECT_EQ(L"The attempted operation failed.  An object could not be found.", result.description);
      continue;
    }
    ASSERT_EQ(S_OK, result.hr);
    ASSERT_EQ(VT_DISPATCH, result.value.type());
    const ComPtr<IDispatch> found = result.value.AsDispatch();
    EXPECT_EQ(c.outcome == Outcome::Found, static_cast<bool>(found));
    if (!found) continue;
    if (c.categoryName) {
      EXPECT_EQ(c.categoryName, Get(found.get(), L"Name").value.AsString());
    } else {
      EXPECT_EQ(c.categoryCount, Get(PropertyObject(found.get(), L"Categories").get(), L"Count").value.AsInt());
    }
  }
}

}  // namespace
