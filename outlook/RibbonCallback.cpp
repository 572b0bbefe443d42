/*
 * Implements the ribbon control passed to add-in callbacks and the late-bound call that passes it.
 * A control is born with one reference, which Create hands to a ComPtr, and it deletes itself when
 * its count reaches zero. InvokeRibbonCallback gets the add-in's IDispatch, resolves the callback
 * name to an id, and invokes it as a method with a freshly made control as the only argument. Any
 * failure along the way is returned as the HRESULT.
 */
#include "outlook/RibbonCallback.h"

namespace standin {

ComPtr<IRibbonControl> RibbonControl::Create(std::wstring id) {
  // refs_ starts at 1, so Attach adopts that reference without calling AddRef.
  return ComPtr<IRibbonControl>::Attach(new RibbonControl(std::move(id)));
}

HRESULT RibbonControl::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // All three interfaces return the same pointer, which keeps COM identity stable.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, __uuidof(IRibbonControl))) {
    *object = static_cast<IRibbonControl*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG RibbonControl::Release() {
  const ULONG count = --refs_;
  if (count == 0) delete this;
  return count;
}

HRESULT RibbonControl::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT RibbonControl::get_Id(BSTR* id) {
  *id = SysAllocStringLen(id_.data(), static_cast<UINT>(id_.size()));
  return S_OK;
}

HRESULT RibbonControl::get_Context(IDispatch** context) {
  *context = nullptr;
  return S_OK;
}

HRESULT RibbonControl::get_Tag(BSTR* tag) {
  *tag = SysAllocString(L"");
  return S_OK;
}

HRESULT InvokeRibbonCallback(IUnknown* addin, const wchar_t* name, const std::wstring& controlId, Variant* result) {
  ComPtr<IDispatch> dispatch;
  HRESULT hr = addin->QueryInterface(IID_IDispatch, dispatch.put_void());
  if (FAILED(hr)) return hr;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  const ComPtr<IRibbonControl> control = RibbonControl::Create(controlId);
  // The Variant holds the control; a callback that keeps it must AddRef it, otherwise the control
  // is freed when control and argument go out of scope.
  Variant argument(static_cast<IDispatch*>(control.get()));
  // One positional argument and no named ones: rgvarg, rgdispidNamedArgs, cArgs, cNamedArgs.
  DISPPARAMS params{const_cast<VARIANT*>(&argument.get()), nullptr, 1, 0};
  // When result is null, the callback's return value is discarded.
  return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                          result ? result->put() : nullptr, nullptr, nullptr);
}

}  // namespace standin
