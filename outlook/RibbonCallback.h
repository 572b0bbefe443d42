#pragma once
// Outlook's side of a ribbon callback: the control that the ribbon passes
// and the call through the add-in's IDispatch. Tests and the demo click the
// add-in's buttons with it.
#include <string>

#include "platform/base/com.h"
#include "platform/framework/office.h"

namespace standin {

// A ribbon control as Outlook passes it to a callback: its Id, no context,
// an empty tag.
class RibbonControl final : public IRibbonControl {
 public:
  static ComPtr<IRibbonControl> Create(std::wstring id);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_Id(BSTR* id) override;
  HRESULT STDMETHODCALLTYPE get_Context(IDispatch** context) override;
  HRESULT STDMETHODCALLTYPE get_Tag(BSTR* tag) override;

 private:
  explicit RibbonControl(std::wstring id) : id_(std::move(id)) {}
  std::wstring id_;
  ULONG refs_ = 1;
};

// Calls a ribbon callback of the add-in object as Outlook does: the
// object's IDispatch, GetIDsOfNames for the name, then Invoke with the
// control as the one argument. The callback's result lands in `result`.
HRESULT InvokeRibbonCallback(IUnknown* addin, const wchar_t* name, const std::wstring& controlId,
                             Variant* result = nullptr);

}  // namespace standin
