// An add-in that does nothing: the least that Outlook's loading of a native
// add-in can cost. It uses no C++ library (objects live on the process
// heap), so the DLL holds little more than the C runtime's start-up.
#include <new>

#include <windows.h>

#include "platform/framework/office.h"
#include "tests/addin/empty_addin.h"

namespace {
// {6C0E2B8A-5D1F-4F43-9E1B-2A7C3D5E8F10}
constexpr CLSID kClassId = {0x6c0e2b8a, 0x5d1f, 0x4f43, {0x9e, 0x1b, 0x2a, 0x7c, 0x3d, 0x5e, 0x8f, 0x10}};

// Finds this DLL's handle from the address of a function inside it. The unchanged-refcount flag
// means no FreeLibrary is owed.
HMODULE ThisDll() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisDll), &module);
  return module;
}

// Live add-in objects. The static factory is not counted, so DllCanUnloadNow gives S_OK exactly
// when this is zero.
LONG g_objects = 0;

class EmptyAddin final : public IDTExtensibility2 {
 public:
  EmptyAddin() { InterlockedIncrement(&g_objects); }
  ~EmptyAddin() { InterlockedDecrement(&g_objects); }

  // Constructs in place on the process heap, or returns null when the allocation fails. The new
  // object holds one reference, owned by the caller.
  static EmptyAddin* Create() {
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(EmptyAddin));
    return memory ? new (memory) EmptyAddin : nullptr;
  }

  // IUnknown, IDispatch and IDTExtensibility2 all get the same pointer plus a reference. Any other
  // id clears the out pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, __uuidof(IDTExtensibility2))) {
      *object = static_cast<IDTExtensibility2*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  // At zero the object is destroyed explicitly and its block freed, matching Create. The
  // destructor lowers g_objects.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG count = InterlockedDecrement(&refs_);
    if (count == 0) {
      this->~EmptyAddin();
      HeapFree(GetProcessHeap(), 0, this);
    }
    return count;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch*, ext_ConnectMode, IDispatch*, SAFEARRAY**) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode, SAFEARRAY**) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY**) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY**) override { return S_OK; }

 private:
  // Starts at 1 for the reference that Create hands out.
  LONG refs_ = 1;
};

class Factory final : public IClassFactory {
 public:
  // No reference is added, because the factory does not count references.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is static: it lives as long as the DLL.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // For example, Create gives a count of 1, a successful QueryInterface raises it to 2, and
  // Release leaves the caller's 1. When QueryInterface fails, Release drops the count to 0, the
  // object is freed and the failure code is returned.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    EmptyAddin* addin = EmptyAddin::Create();
    if (!addin) return E_OUTOFMEMORY;
    const HRESULT hr = addin->QueryInterface(riid, object);
    addin->Release();
    return hr;
  }
  // Lock requests are ignored; unloading depends only on g_objects.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

// Stores a REG_SZ under HKEY_LOCAL_MACHINE, creating the key when needed. The size counts the
// terminating null, so "abc" takes (3 + 1) * 2 = 8 bytes.
bool SetText(const wchar_t* key, const wchar_t* name, const wchar_t* value) {
  return RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, name, REG_SZ, value,
                         static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
}  // namespace

// Only kClassId is served, and the static factory is handed out without a reference count.
extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(classId, kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, object);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

// Writes the class name, the InprocServer32 path with Apartment threading, and the ProgID's CLSID
// value. The && chain stops at the first failed write, and earlier values stay written.
extern "C" HRESULT WINAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  if (!GetModuleFileNameW(ThisDll(), path, MAX_PATH)) return E_FAIL;
  wchar_t guid[40];
  // The braced GUID text is 38 characters plus a null, which fits in 40.
  StringFromGUID2(kClassId, guid, 40);
  wchar_t classKey[96] = L"Software\\Classes\\CLSID\\";
  lstrcatW(classKey, guid);
  wchar_t serverKey[128];
  lstrcpyW(serverKey, classKey);
  lstrcatW(serverKey, L"\\InprocServer32");
  wchar_t progIdKey[128] = L"Software\\Classes\\";
  lstrcatW(progIdKey, kEmptyAddinProgId);
  lstrcatW(progIdKey, L"\\CLSID");
  const bool written = SetText(classKey, nullptr, L"Empty add-in") && SetText(serverKey, nullptr, path) &&
                       SetText(serverKey, L"ThreadingModel", L"Apartment") && SetText(progIdKey, nullptr, guid);
  return written ? S_OK : E_FAIL;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  wchar_t guid[40];
  StringFromGUID2(kClassId, guid, 40);
  wchar_t classKey[96] = L"Software\\Classes\\CLSID\\";
  lstrcatW(classKey, guid);
  wchar_t progIdKey[128] = L"Software\\Classes\\";
  lstrcatW(progIdKey, kEmptyAddinProgId);
  // The results of the deletes are not checked, so S_OK comes back even when the keys were already
  // gone.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, classKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, progIdKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, classKey);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, progIdKey);
  return S_OK;
}
