#include "addin/OLPinvarro.h"

#include "addin/AddInModule.h"
#include "platform/framework/addin_factory.h"

HRESULT TOLPinvarro::QueryInterface(REFIID riid, void** object) {
  if (object && IsEqualIID(riid, IID_IOLPinvarro)) {
    *object = static_cast<IOLPinvarro*>(this);
    AddRef();
    return S_OK;
  }
  return TadxAddin::QueryInterface(riid, object);
}

TComServer& PinvarroServer() {
  // Made on first use rather than while the DLL loads: its work belongs
  // outside the loader lock.
  static TComServer& server = []() -> TComServer& {
    ComServer().AddFactory(std::make_unique<TadxFactory>(ComServer(), CreateAddin<TOLPinvarro>, CLASS_OLPinvarro,
                                                         CreateModule<TAddInModule>));
    return ComServer();
  }();
  return server;
}
