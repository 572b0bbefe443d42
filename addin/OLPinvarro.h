#pragma once
// The COM class that Outlook creates (coclass OLPinvarro), and the server
// that serves it.
#include "addin/Pinvarro_TLB.h"
#include "platform/framework/addin_object.h"
#include "platform/framework/com_server.h"

// The framework's add-in object, answering also to IOLPinvarro, whose table
// is IDispatch's: every call goes to the framework's implementation.
class TOLPinvarro : public TadxAddin, public IOLPinvarro {
 public:
  using TadxAddin::TadxAddin;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return TadxAddin::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return TadxAddin::Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return TadxAddin::GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override {
    return TadxAddin::GetTypeInfo(index, locale, typeInfo);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return TadxAddin::GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return TadxAddin::Invoke(id, riid, locale, flags, params, result, exception, argumentError);
  }
};

// The process's COM server, holding the factory of TOLPinvarro (a new object
// for every request, a TAddInModule for every connection) from its first use.
TComServer& PinvarroServer();
