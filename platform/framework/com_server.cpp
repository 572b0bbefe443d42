#include "platform/framework/com_server.h"

#include <new>

#include "platform/base/module.h"
#include "platform/base/registry.h"

namespace {
const wchar_t kClassesKey[] = L"Software\\Classes\\";

// The server's classes are registered for every user of the machine.
void WriteKey(const std::wstring& path, const std::wstring& name, const std::wstring& value) {
  const unique_hkey key = CreateRegKey(HKEY_LOCAL_MACHINE, kClassesKey + path, KEY_WRITE);
  WriteRegString(key.get(), name, value);
}

std::wstring VersionText(WORD major, WORD minor) { return std::to_wstring(major) + L"." + std::to_wstring(minor); }
}  // namespace

std::wstring ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(ThisModule(), path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw Exception(L"Cannot find the module's file. " + SystemErrorMessage(GetLastError()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

HRESULT CurrentExceptionHResult() noexcept {
  try {
    throw;
  } catch (const EOleError& e) {
    return FAILED(e.Code()) ? e.Code() : E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

TComObjectFactory::TComObjectFactory(TComServer& server, const CLSID& classId) : FServer(server), FClassID(classId) {}

HRESULT TComObjectFactory::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG TComObjectFactory::AddRef() {
  FServer.ObjectCreated();
  return ++FRefCount;
}

ULONG TComObjectFactory::Release() {
  FServer.ObjectDestroyed();
  return --FRefCount;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  try {
    return CreateComObject()->QueryInterface(riid, object);
  } catch (...) {
    return CurrentExceptionHResult();
  }
}

HRESULT TComObjectFactory::LockServer(BOOL lock) {
  FServer.Lock(lock != FALSE);
  return S_OK;
}

std::wstring TComObjectFactory::ClassName() { return Info().name; }

std::wstring TComObjectFactory::Description() { return Info().description; }

std::wstring TComObjectFactory::ProgID() { return FServer.ServerName() + L"." + ClassName(); }

ComPtr<ITypeInfo> TComObjectFactory::DefaultInterfaceTypeInfo() { return Info().defaultInterface; }

const TComObjectFactory::ClassInfo& TComObjectFactory::Info() {
  const std::lock_guard guard(FInfoLock);
  if (!FInfo) {
    ClassInfo info;
    ComPtr<ITypeInfo> coclass;
    ThrowIfFailed(FServer.TypeLib()->GetTypeInfoOfGuid(FClassID, coclass.put()));
    Bstr name;
    Bstr description;
    ThrowIfFailed(coclass->GetDocumentation(MEMBERID_NIL, name.put(), description.put(), nullptr, nullptr));
    info.name = name.str();
    info.description = description.str();
    TYPEATTR* attributes = nullptr;
    ThrowIfFailed(coclass->GetTypeAttr(&attributes));
    const WORD implemented = attributes->cImplTypes;
    coclass->ReleaseTypeAttr(attributes);
    for (UINT i = 0; i < implemented && !info.defaultInterface; ++i) {
      INT flags = 0;
      ThrowIfFailed(coclass->GetImplTypeFlags(i, &flags));
      if (!(flags & IMPLTYPEFLAG_FDEFAULT) || (flags & IMPLTYPEFLAG_FSOURCE)) continue;
      HREFTYPE reference = 0;
      ThrowIfFailed(coclass->GetRefTypeOfImplType(i, &reference));
      ThrowIfFailed(coclass->GetRefTypeInfo(reference, info.defaultInterface.put()));
    }
    if (!info.defaultInterface)
      throw EOleError(E_NOINTERFACE, L"The class " + info.name + L" has no default interface.");
    FInfo = std::move(info);
  }
  return *FInfo;
}

void TComObjectFactory::UpdateRegistry(bool Register) {
  const std::wstring classKey = L"CLSID\\" + GuidText(FClassID);
  const std::wstring progId = ProgID();
  if (!Register) {
    DeleteRegTree(HKEY_LOCAL_MACHINE, kClassesKey + progId);
    DeleteRegTree(HKEY_LOCAL_MACHINE, kClassesKey + classKey);
    return;
  }
  TLIBATTR* library = nullptr;
  const ComPtr<ITypeLib> typeLib = FServer.TypeLib();
  ThrowIfFailed(typeLib->GetLibAttr(&library));
  const std::wstring libraryId = GuidText(library->guid);
  const std::wstring version = VersionText(library->wMajorVerNum, library->wMinorVerNum);
  typeLib->ReleaseTLibAttr(library);

  WriteKey(classKey, L"", Description());
  WriteKey(classKey + L"\\InprocServer32", L"", ModuleFileName());
  // Every object of the server lives on the thread that created it.
  WriteKey(classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  WriteKey(classKey + L"\\ProgID", L"", progId);
  WriteKey(classKey + L"\\TypeLib", L"", libraryId);
  WriteKey(classKey + L"\\Version", L"", version);
  WriteKey(progId, L"", Description());
  WriteKey(progId + L"\\CLSID", L"", GuidText(FClassID));
}

void TComServer::AddFactory(std::unique_ptr<TComObjectFactory> factory) { FFactories.push_back(std::move(factory)); }

HRESULT TComServer::GetClassObject(REFCLSID classId, REFIID riid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const auto& factory : FFactories)
    if (IsEqualCLSID(factory->ClassID(), classId)) return factory->QueryInterface(riid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComServer::CanUnloadNow() const noexcept { return FObjects == 0 && FLocks == 0 ? S_OK : S_FALSE; }

HRESULT TComServer::RegisterServer() noexcept {
  try {
    std::wstring path = ModuleFileName();
    ThrowIfFailed(RegisterTypeLib(TypeLib().get(), path.data(), nullptr));
    for (const auto& factory : FFactories) factory->UpdateRegistry(true);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT TComServer::UnregisterServer() noexcept {
  try {
    const ComPtr<ITypeLib> typeLib = TypeLib();
    TLIBATTR* library = nullptr;
    ThrowIfFailed(typeLib->GetLibAttr(&library));
    const TLIBATTR attributes = *library;
    typeLib->ReleaseTLibAttr(library);
    // Unregistering what is not registered is no failure.
    if (RegKeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\" + GuidText(attributes.guid)))
      ThrowIfFailed(UnRegisterTypeLib(attributes.guid, attributes.wMajorVerNum, attributes.wMinorVerNum,
                                      attributes.lcid, attributes.syskind));
    for (const auto& factory : FFactories) factory->UpdateRegistry(false);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

ComPtr<ITypeLib> TComServer::TypeLib() {
  const std::lock_guard guard(FTypeLibLock);
  if (!FTypeLib) ThrowIfFailed(LoadTypeLibEx(ModuleFileName().c_str(), REGKIND_NONE, FTypeLib.put()));
  return FTypeLib;
}

std::wstring TComServer::ServerName() {
  Bstr name;
  ThrowIfFailed(TypeLib()->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr));
  return name.str();
}

TComServer& ComServer() {
  static TComServer server;
  return server;
}
