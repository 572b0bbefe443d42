// The DLL's entry point and its four COM exports.
#include <windows.h>

#include "addin/OLPinvarro.h"
#include "common/QzvGlobal.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    // A library that cannot trust the platform refuses to load.
    try {
      CheckPlatform();
    } catch (...) {
      return FALSE;
    }
  }
  return TRUE;
}

namespace {
// Making the server on first use may fail too; nothing leaves an export.
template <class F>
HRESULT WithServer(F&& work) noexcept {
  try {
    return work(PinvarroServer());
  } catch (...) {
    return CurrentExceptionHResult();
  }
}
}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID riid, void** object) {
  if (object) *object = nullptr;
  return WithServer([&](TComServer& server) { return server.GetClassObject(classId, riid, object); });
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
  return WithServer([](TComServer& server) { return server.CanUnloadNow(); });
}

extern "C" HRESULT WINAPI DllRegisterServer() {
  return WithServer([](TComServer& server) { return server.RegisterServer(); });
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  return WithServer([](TComServer& server) { return server.UnregisterServer(); });
}
