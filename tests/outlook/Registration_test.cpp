// How the add-in finds Outlook: its registration by ProgID, the running
// application in the Running Object Table, and creation by class.
#include <gtest/gtest.h>

#include "outlook/OutlookRegistration.h"
#include "platform/base/text.h"
#include "tests/outlook/standin_fixture.h"

using namespace standin;

namespace {

// Reads the default value of a key under HKEY_CLASSES_ROOT, returning "<missing>" when the read
// fails. The size is passed in bytes, as RegGetValueW expects.
std::wstring ClassesRootValue(const std::wstring& key) {
  wchar_t value[MAX_PATH] = L"<unset>";
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return value;
}

// The buffer of 40 characters holds the 38-character braced GUID and its terminator.
std::wstring ClassKey(const wchar_t* subkey) {
  wchar_t clsid[40];
  StringFromGUID2(CLSID_StandInApplication, clsid, 40);
  return std::wstring(L"CLSID\\") + clsid + L"\\" + subkey;
}

// Every test starts registered as OutlookVersion::Outlook2016 and ends unregistered.
class RegistrationTest : public StandInTest {
 protected:
  void SetUp() override { RegisterOutlookClass(OutlookVersion::Outlook2016); }
  void TearDown() override { UnregisterOutlookClass(); }

  // The IUnknown of the fixture's application, used for COM identity comparisons.
  ComPtr<IUnknown> Identity() const { return app_.query<IUnknown>(); }
};

TEST_F(RegistrationTest, TheServerPathsFolderTellsTheVersion) {
  const struct {
    const char* name;
    OutlookVersion version;
    const wchar_t* folder;
  } cases[] = {
      {"2003", OutlookVersion::Outlook2003, L"\\Office11\\"},
      {"later", OutlookVersion::Outlook2016, L"\\Office16\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterOutlookClass(c.version);
    CLSID clsid{};
    ASSERT_EQ(S_OK, CLSIDFromProgID(kOutlookProgId, &clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_StandInApplication, clsid));
    const std::wstring path = ClassesRootValue(ClassKey(L"LocalServer32"));
    EXPECT_EQ(OutlookServerPath(c.version), path);
    EXPECT_NE(std::wstring::npos, path.find(c.folder)) << WideToUtf8(path);
  }
  RegisterOutlookClass(L"c:\\program files\\office\\office11\\outlook.exe");
  EXPECT_EQ(L"c:\\program files\\office\\office11\\outlook.exe", ClassesRootValue(ClassKey(L"LocalServer32")));
}

TEST_F(RegistrationTest, UnregisteringRemovesTheProgIdAndTheClass) {
  UnregisterOutlookClass();
  CLSID clsid{};
  EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromProgID(kOutlookProgId, &clsid));
  EXPECT_EQ(L"<missing>", ClassesRootValue(std::wstring(kOutlookProgId) + L"\\CLSID"));
  EXPECT_EQ(L"<missing>", ClassesRootValue(ClassKey(L"LocalServer32")));
  // Unregistering again, and once more in TearDown, must be tolerated when nothing is registered.
  UnregisterOutlookClass();
}

// While announced, GetActiveObject returns the fixture's application itself. The lookup leaves no
// reference behind once its pointer is gone, and withdrawing and re-announcing switch the lookup
// off and on.
TEST_F(RegistrationTest, GetActiveObjectFindsTheApplicationWhileItIsAnnounced) {
  CLSID clsid{};
  ASSERT_EQ(S_OK, CLSIDFromProgID(kOutlookProgId, &clsid));
  {
    ComPtr<IUnknown> running;
    ASSERT_EQ(S_OK, GetActiveObject(clsid, nullptr, running.put()));
    EXPECT_EQ(Identity().get(), running.query<IUnknown>().get());
    EXPECT_TRUE(running.query<IDispatch>(IID__Application));
  }
  app_.reset();
  EXPECT_EQ(0, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());

  outlook_.SetAnnounced(false);
  ComPtr<IUnknown> running;
  EXPECT_TRUE(FAILED(GetActiveObject(clsid, nullptr, running.put())));
  EXPECT_EQ(0, outlook_.OutsideReferences());
  outlook_.SetAnnounced(true);
  EXPECT_EQ(S_OK, GetActiveObject(clsid, nullptr, running.put()));
}

// In both contexts, creating the class returns the running application rather than a new object;
// once the class is no longer served, creation fails.
TEST_F(RegistrationTest, CreatingTheClassGivesTheRunningApplicationWhileItServes) {
  for (const DWORD context : {DWORD{CLSCTX_LOCAL_SERVER}, DWORD{CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER}}) {
    SCOPED_TRACE(context);
    ComPtr<IDispatch> created;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StandInApplication, nullptr, context, IID_IDispatch, created.put_void()));
    EXPECT_EQ(Identity().get(), created.query<IUnknown>().get());
  }
  outlook_.SetServingClass(false);
  ComPtr<IDispatch> created;
  EXPECT_TRUE(FAILED(
      CoCreateInstance(CLSID_StandInApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, created.put_void())));
}

// When the registered server path names version 2003, in any letter case, the three newer members
// are unknown to GetIDsOfNames and each lookup is logged once. Objects fetched earlier keep
// working for the older members.
TEST_F(RegistrationTest, AnOutlook2003KnowsNothingThatCameWithOutlook2007) {
  outlook_.AddStore(L"Mailbox", {{L"Red"}});
  // Reached while the registration names a later Outlook.
  const ComPtr<IDispatch> ns = MethodObject(App(), L"GetNamespace", {Variant(L"MAPI")});
  const ComPtr<IDispatch> store = MethodObject(PropertyObject(ns.get(), L"Stores").get(), L"Item", {Variant(1)});
  const ComPtr<IDispatch> categories = PropertyObject(store.get(), L"Categories");
  const struct {
    IDispatch* object;
    const wchar_t* member;
  } newer[] = {{ns.get(), L"Stores"}, {store.get(), L"Categories"}, {categories.get(), L"Add"}};
  const struct {
    const char* name;
    std::wstring serverPath;
    bool outlook2003;
  } versions[] = {
      {"2003", OutlookServerPath(OutlookVersion::Outlook2003), true},
      {"2003 in lower case", L"c:\\program files\\microsoft office\\office11\\outlook.exe", true},
      {"later", OutlookServerPath(OutlookVersion::Outlook2016), false},
  };
  for (const auto& version : versions) {
    SCOPED_TRACE(version.name);
    // The registration is read at each lookup, so re-registering changes how objects already held
    // answer.
    RegisterOutlookClass(version.serverPath);
    for (const auto& c : newer) {
      SCOPED_TRACE(WideToUtf8(c.member));
      outlook_.ClearCalls();
      DISPID id = DISPID_UNKNOWN;
      LPOLESTR name = const_cast<LPOLESTR>(c.member);
      EXPECT_EQ(version.outlook2003 ? DISP_E_UNKNOWNNAME : S_OK,
                c.object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
      if (version.outlook2003) {
        ASSERT_EQ(1u, outlook_.Calls().size());
        EXPECT_EQ(Access::Lookup, outlook_.Calls()[0].access);
      }
    }
    // What Outlook 2003 has stays.
    EXPECT_EQ(1, Get(categories.get(), L"Count").value.AsInt());
    EXPECT_EQ(S_OK, Get(ns.get(), L"Application").hr);
  }

  // An id taken from a later Outlook is no member of an Outlook 2003.
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(L"Stores");
  // The id is taken while a later version is registered; Invoke with it after switching to 2003
  // fails with DISP_E_MEMBERNOTFOUND.
  ASSERT_EQ(S_OK, ns->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
  RegisterOutlookClass(OutlookVersion::Outlook2003);
  DISPPARAMS none{};
  Variant result;
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
            ns->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.put(), nullptr, nullptr));

  // Unregistered, the stand-in is a later Outlook.
  UnregisterOutlookClass();
  EXPECT_EQ(S_OK, Get(ns.get(), L"Stores").hr);
}

TEST(RunningApplication, IsWithdrawnWhenTheStandInEndsWhileItsObjectsLiveOn) {
  ComApartment apartment;
  ComPtr<IDispatch> mail;
  {
    StandInOutlook outlook;
    outlook.ShowExplorer({NewMail(L"Kept")});
    ComPtr<IUnknown> running;
    ASSERT_EQ(S_OK, GetActiveObject(CLSID_StandInApplication, nullptr, running.put()));
    mail = MethodObject(
        PropertyObject(PropertyObject(outlook.Application().get(), L"ActiveWindow").get(), L"Selection").get(), L"Item",
        {Variant(1)});
  }
  ComPtr<IUnknown> running;
  EXPECT_TRUE(FAILED(GetActiveObject(CLSID_StandInApplication, nullptr, running.put())));
  ComPtr<IDispatch> created;
  EXPECT_TRUE(FAILED(
      CoCreateInstance(CLSID_StandInApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, created.put_void())));
  EXPECT_EQ(L"Kept", Get(mail.get(), L"Subject").value.AsString());
}

}  // namespace
