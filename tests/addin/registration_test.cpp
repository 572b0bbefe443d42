// The built DLL as Windows and Outlook meet it: registration through Wine's
// own regsvr32, the type library it carries, and its four exports.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "addin/Pinvarro_TLB.h"
#include "outlook/OutlookRegistration.h"
#include "platform/framework/com_server.h"
#include "platform/framework/office.h"
#include "platform/base/registry.h"
#include "platform/base/text.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/test_support.h"

namespace {

const std::wstring kClassKey = L"Software\\Classes\\CLSID\\{F5FB1CA3-6F7A-45AC-BA43-498B4858A6A5}";
const std::wstring kProgIdKey = L"Software\\Classes\\Pinvarro.OLPinvarro";
const std::wstring kTypeLibKey = L"Software\\Classes\\TypeLib\\{94B86736-1254-429D-A615-37C10ABC937B}";
const std::wstring kAddInKey = L"Software\\Microsoft\\Office\\Outlook\\AddIns\\Pinvarro.OLPinvarro";

DWORD Regsvr32(const std::wstring& options) {
  return WaitExitCode(StartProcess(L"regsvr32.exe " + options + L" \"" + DllPath() + L"\""));
}

// Every value under a key, by "subkey\name", as text.
std::map<std::wstring, std::wstring> Snapshot(HKEY root, const std::wstring& path) {
  std::map<std::wstring, std::wstring> values;
  const unique_hkey key = OpenRegKey(root, path);
  if (!key) return values;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    DWORD type = 0;
    BYTE data[1024];
    DWORD size = sizeof data;
    if (RegEnumValueW(key.get(), i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    values[std::wstring(L"\\") + name] =
        type == REG_DWORD ? std::to_wstring(*reinterpret_cast<DWORD*>(data))
                          : std::wstring(reinterpret_cast<wchar_t*>(data), size / sizeof(wchar_t));
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = 256;
    if (RegEnumKeyExW(key.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    for (const auto& [child, value] : Snapshot(root, path + L"\\" + name))
      values[std::wstring(L"\\") + name + child] = value;
  }
  return values;
}

std::optional<DWORD> DwordValue(HKEY root, const std::wstring& path, const wchar_t* name) {
  DWORD value = 0xdeadbeef;
  DWORD size = sizeof value;
  if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::wstring TextValue(const std::wstring& path, const wchar_t* name = L"") {
  const unique_hkey key = OpenRegKey(HKEY_LOCAL_MACHINE, path);
  return key ? ReadRegString(key.get(), name).value_or(L"(no value)") : L"(no key)";
}

class Registration : public ::testing::Test {
 protected:
  void TearDown() override {
    standin::UnregisterOutlookClass();
    Regsvr32(L"/u /s");
  }
  ComApartment apartment_;
};

TEST_F(Registration, Regsvr32WritesTheClassAndOutlooksKeyAndTakesThemAway) {
  standin::RegisterOutlookClass(standin::OutlookVersion::Outlook2016);
  DeleteRegTree(HKEY_CURRENT_USER, kAddInKey);
  ASSERT_EQ(0u, Regsvr32(L"/s"));

  EXPECT_EQ(L"OLPinvarro Object", TextValue(kClassKey));
  EXPECT_EQ(0, _wcsicmp(DllPath().c_str(), TextValue(kClassKey + L"\\InprocServer32").c_str()));
  EXPECT_EQ(L"Apartment", TextValue(kClassKey + L"\\InprocServer32", L"ThreadingModel"));
  EXPECT_EQ(L"Pinvarro.OLPinvarro", TextValue(kClassKey + L"\\ProgID"));
  EXPECT_EQ(L"{94B86736-1254-429D-A615-37C10ABC937B}", TextValue(kClassKey + L"\\TypeLib"));
  EXPECT_EQ(L"1.0", TextValue(kClassKey + L"\\Version"));
  EXPECT_EQ(L"OLPinvarro Object", TextValue(kProgIdKey));
  CLSID fromProgId{};
  EXPECT_EQ(S_OK, CLSIDFromProgID(L"Pinvarro.OLPinvarro", &fromProgId));
  EXPECT_TRUE(IsEqualCLSID(CLASS_OLPinvarro, fromProgId));
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kTypeLibKey));

  EXPECT_EQ(L"Pinvarro", TextValue(kAddInKey, L"FriendlyName"));
  EXPECT_EQ(L"", TextValue(kAddInKey, L"Description"));
  EXPECT_EQ(3u, DwordValue(HKEY_LOCAL_MACHINE, kAddInKey, L"LoadBehavior"));
  EXPECT_EQ(0u, DwordValue(HKEY_LOCAL_MACHINE, kAddInKey, L"CommandLineSafe"));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kAddInKey)) << "registered for all users";

  const auto classEntries = Snapshot(HKEY_LOCAL_MACHINE, kClassKey);
  const auto addInEntries = Snapshot(HKEY_LOCAL_MACHINE, kAddInKey);
  ASSERT_EQ(0u, Regsvr32(L"/s"));
  EXPECT_EQ(classEntries, Snapshot(HKEY_LOCAL_MACHINE, kClassKey)) << "registering twice changes nothing";
  EXPECT_EQ(addInEntries, Snapshot(HKEY_LOCAL_MACHINE, kAddInKey));

  // A key that an earlier per-user registration left goes too.
  WriteRegDword(CreateRegKey(HKEY_CURRENT_USER, kAddInKey).get(), L"LoadBehavior", 3);
  ASSERT_EQ(0u, Regsvr32(L"/u /s"));
  for (const auto& [root, key] : {std::pair{HKEY_LOCAL_MACHINE, kAddInKey}, std::pair{HKEY_CURRENT_USER, kAddInKey},
                                  std::pair{HKEY_LOCAL_MACHINE, kClassKey}, std::pair{HKEY_LOCAL_MACHINE, kProgIdKey},
                                  std::pair{HKEY_LOCAL_MACHINE, kTypeLibKey}}) {
    EXPECT_FALSE(RegKeyExists(root, key)) << WideToUtf8(key);
  }
  EXPECT_EQ(0u, Regsvr32(L"/u /s")) << "unregistering what is gone is no failure";
}

TEST_F(Registration, WithoutOutlookThereIsNoAddInKey) {
  standin::UnregisterOutlookClass();
  ASSERT_EQ(0u, Regsvr32(L"/s"));
  EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kClassKey));
  EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kAddInKey));
}

TEST(TypeLibrary, CarriesTheNamesVersionsAndAttributes) {
  ComPtr<ITypeLib> library;
  ASSERT_EQ(S_OK, LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library.put()));
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
  EXPECT_TRUE(IsEqualGUID(LIBID_Pinvarro, attributes->guid));
  EXPECT_EQ(0u, attributes->lcid);
  EXPECT_EQ(SYS_WIN64, attributes->syskind);
  EXPECT_EQ(1, attributes->wMajorVerNum);
  EXPECT_EQ(0, attributes->wMinorVerNum);
  library->ReleaseTLibAttr(attributes);
  EXPECT_EQ(2u, library->GetTypeInfoCount());

  struct Element {
    const GUID& guid;
    const wchar_t* name;
    const wchar_t* help;
    TYPEKIND kind;
    WORD flags;
  } elements[] = {
      {GUID_NULL, L"Pinvarro", L"Pinvarro Library", TKIND_MAX, 0},
      {IID_IOLPinvarro, L"IOLPinvarro", L"Dispatch interface for OLPinvarro Object", TKIND_DISPATCH,
       TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE},
      {CLASS_OLPinvarro, L"OLPinvarro", L"OLPinvarro Object", TKIND_COCLASS, TYPEFLAG_FCANCREATE},
  };
  for (const Element& element : elements) {
    SCOPED_TRACE(WideToUtf8(element.name));
    Bstr name, help, helpFile;
    if (element.kind == TKIND_MAX) {
      ASSERT_EQ(S_OK, library->GetDocumentation(-1, name.put(), help.put(), nullptr, helpFile.put()));
    } else {
      ComPtr<ITypeInfo> info;
      ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(element.guid, info.put()));
      ASSERT_EQ(S_OK, info->GetDocumentation(MEMBERID_NIL, name.put(), help.put(), nullptr, helpFile.put()));
      TYPEATTR* type = nullptr;
      ASSERT_EQ(S_OK, info->GetTypeAttr(&type));
      EXPECT_EQ(element.kind, type->typekind);
      EXPECT_EQ(element.flags, type->wTypeFlags & element.flags);
      EXPECT_EQ(1, type->wMajorVerNum);
      EXPECT_EQ(0, type->wMinorVerNum);
      info->ReleaseTypeAttr(type);
    }
    EXPECT_EQ(element.name, name.str());
    EXPECT_EQ(element.help, help.str());
    EXPECT_EQ(L"", helpFile.str());
  }

  // The coclass's default interface is IOLPinvarro, which derives from
  // stdole2's IDispatch and adds nothing.
  ComPtr<ITypeInfo> coclass, dispatchView, interfaceView, base;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLASS_OLPinvarro, coclass.put()));
  INT implFlags = 0;
  ASSERT_EQ(S_OK, coclass->GetImplTypeFlags(0, &implFlags));
  EXPECT_EQ(IMPLTYPEFLAG_FDEFAULT, implFlags);
  HREFTYPE reference = 0;
  ASSERT_EQ(S_OK, coclass->GetRefTypeOfImplType(0, &reference));
  ASSERT_EQ(S_OK, coclass->GetRefTypeInfo(reference, dispatchView.put()));
  ASSERT_EQ(S_OK, dispatchView->GetRefTypeOfImplType(-1, &reference));
  ASSERT_EQ(S_OK, dispatchView->GetRefTypeInfo(reference, interfaceView.put()));
  TYPEATTR* type = nullptr;
  ASSERT_EQ(S_OK, interfaceView->GetTypeAttr(&type));
  EXPECT_TRUE(IsEqualGUID(IID_IOLPinvarro, type->guid));
  EXPECT_EQ(TKIND_INTERFACE, type->typekind);
  EXPECT_EQ(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION,
            type->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION));
  EXPECT_EQ(0, type->cFuncs);
  interfaceView->ReleaseTypeAttr(type);
  ASSERT_EQ(S_OK, interfaceView->GetRefTypeOfImplType(0, &reference));
  ASSERT_EQ(S_OK, interfaceView->GetRefTypeInfo(reference, base.put()));
  ComPtr<ITypeLib> stdole;
  UINT index = 0;
  ASSERT_EQ(S_OK, base->GetContainingTypeLib(stdole.put(), &index));
  ASSERT_EQ(S_OK, stdole->GetLibAttr(&attributes));
  EXPECT_EQ(L"{00020430-0000-0000-C000-000000000046}", GuidText(attributes->guid));
  EXPECT_EQ(2, attributes->wMajorVerNum);
  stdole->ReleaseTLibAttr(attributes);
  Bstr baseName;
  base->GetDocumentation(MEMBERID_NIL, baseName.put(), nullptr, nullptr, nullptr);
  EXPECT_EQ(L"IDispatch", baseName.str());
}

// The exports, called as COM calls them in a process that loaded the DLL.
class Exports : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_ = LoadLibraryW(DllPath().c_str());
    ASSERT_NE(nullptr, dll_);
    getClassObject_ = reinterpret_cast<decltype(getClassObject_)>(Export("DllGetClassObject"));
    canUnloadNow_ = reinterpret_cast<decltype(canUnloadNow_)>(Export("DllCanUnloadNow"));
    ASSERT_NE(nullptr, getClassObject_);
    ASSERT_NE(nullptr, canUnloadNow_);
  }
  void TearDown() override { FreeLibrary(dll_); }
  void (*Export(const char* name))() { return reinterpret_cast<void (*)()>(GetProcAddress(dll_, name)); }

  ComApartment apartment_;
  HMODULE dll_ = nullptr;
  HRESULT(WINAPI* getClassObject_)(REFCLSID, REFIID, void**) = nullptr;
  HRESULT(WINAPI* canUnloadNow_)() = nullptr;
};

TEST_F(Exports, TheFactoryMakesANewObjectForEveryRequest) {
  EXPECT_EQ(S_OK, canUnloadNow_());
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(S_OK, getClassObject_(CLASS_OLPinvarro, IID_IClassFactory, factory.put_void()));
  EXPECT_EQ(S_FALSE, canUnloadNow_()) << "while the factory is held";

  ComPtr<IUnknown> first, second, aggregated;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, first.put_void()));
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, second.put_void()));
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(first.get(), IID_IUnknown, aggregated.put_void()));
  for (const ComPtr<IUnknown>& object : {first, second}) {
    EXPECT_TRUE(object.query<IOLPinvarro>());
    EXPECT_TRUE(object.query<IDTExtensibility2>());
    EXPECT_TRUE(object.query<IRibbonExtensibility>());
  }

  factory.reset();
  EXPECT_EQ(S_FALSE, canUnloadNow_()) << "while objects live";
  first.reset();
  second.reset();
  EXPECT_EQ(S_OK, canUnloadNow_());
}

TEST_F(Exports, LocksKeepTheServer) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(S_OK, getClassObject_(CLASS_OLPinvarro, IID_IClassFactory, factory.put_void()));
  ASSERT_EQ(S_OK, factory->LockServer(TRUE));
  factory.reset();
  EXPECT_EQ(S_FALSE, canUnloadNow_());
  ASSERT_EQ(S_OK, getClassObject_(CLASS_OLPinvarro, IID_IClassFactory, factory.put_void()));
  ASSERT_EQ(S_OK, factory->LockServer(FALSE));
  factory.reset();
  EXPECT_EQ(S_OK, canUnloadNow_());
}

TEST_F(Exports, OtherClassesAndInterfacesAreRefused) {
  struct Case {
    const char* name;
    CLSID classId;
    IID iid;
    HRESULT expected;
  } cases[] = {
      {"another class", IID_IOLPinvarro, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
      {"an interface the factory lacks", CLASS_OLPinvarro, IID_IDispatch, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = reinterpret_cast<void*>(0xdeadbeef);
    EXPECT_EQ(c.expected, getClassObject_(c.classId, c.iid, &object));
    EXPECT_EQ(nullptr, object);
  }
  EXPECT_EQ(S_OK, canUnloadNow_());
}

}  // namespace
