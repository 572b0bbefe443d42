#pragma once
// The in-process COM server: the module it lives in, the type library that
// module carries, its class factories, the count of live objects and locks
// behind DllCanUnloadNow, and the class registration.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/com.h"

// The full path of the module the server lives in (ThisModule()).
std::wstring ModuleFileName();

// The HRESULT for the exception being handled; call inside a catch block.
HRESULT CurrentExceptionHResult() noexcept;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::wstring GuidText(const GUID& guid);

class TComServer;

// The factory of one coclass of the server's type library. It lives as long
// as the server; every reference that a client holds counts as a live
// object.
class TComObjectFactory : public IClassFactory {
 public:
  TComObjectFactory(TComServer& server, const CLSID& classId);
  virtual ~TComObjectFactory() = default;
  TComObjectFactory(const TComObjectFactory&) = delete;
  TComObjectFactory& operator=(const TComObjectFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // Every request makes a new object. The type library is not read for
  // it: Outlook creates its add-ins while it starts, and every millisecond
  // there counts against the add-in.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

  const CLSID& ClassID() const { return FClassID; }
  // The coclass's name and help string in the type library.
  std::wstring ClassName();
  std::wstring Description();
  // The type library's name, ".", the class name.
  std::wstring ProgID();
  // Writes the class's entries (in-process server at the module's path,
  // threading model "Apartment", ProgID, description, type library and its
  // version) under the machine's classes, or removes them.
  virtual void UpdateRegistry(bool Register);

 protected:
  // A new object holding one reference.
  virtual ComPtr<IUnknown> CreateComObject() = 0;
  // The type information of the coclass's default interface.
  ComPtr<ITypeInfo> DefaultInterfaceTypeInfo();
  TComServer& Server() { return FServer; }

 private:
  struct ClassInfo {
    std::wstring name;
    std::wstring description;
    ComPtr<ITypeInfo> defaultInterface;
  };
  // Looked up in the type library on first use, not while the library
  // loads: no file access under the loader lock.
  const ClassInfo& Info();

  TComServer& FServer;
  const CLSID FClassID;
  std::atomic<ULONG> FRefCount{0};
  std::mutex FInfoLock;
  std::optional<ClassInfo> FInfo;
};

class TComServer {
 public:
  TComServer() = default;
  TComServer(const TComServer&) = delete;
  TComServer& operator=(const TComServer&) = delete;

  // The server keeps the factory until the module unloads.
  void AddFactory(std::unique_ptr<TComObjectFactory> factory);

  // The four exports' work; none lets an exception out.
  HRESULT GetClassObject(REFCLSID classId, REFIID riid, void** object) noexcept;
  HRESULT CanUnloadNow() const noexcept;
  // The type library's registration, then each factory's; E_FAIL when a
  // step fails, leaving what was written before it.
  HRESULT RegisterServer() noexcept;
  HRESULT UnregisterServer() noexcept;

  // The type library the module carries as resource TYPELIB 1.
  ComPtr<ITypeLib> TypeLib();
  std::wstring ServerName();

  void ObjectCreated() noexcept { ++FObjects; }
  void ObjectDestroyed() noexcept { --FObjects; }
  void Lock(bool lock) noexcept { lock ? ++FLocks : --FLocks; }

 private:
  std::vector<std::unique_ptr<TComObjectFactory>> FFactories;
  std::atomic<long> FObjects{0};
  std::atomic<long> FLocks{0};
  std::mutex FTypeLibLock;
  ComPtr<ITypeLib> FTypeLib;
};

// The process's one server.
TComServer& ComServer();
