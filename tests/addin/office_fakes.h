#pragma once
// What the stand-in Outlook leaves to these tests of its side of a
// connection: the controls its ribbon passes to callbacks, its calls through
// IDispatch, and the browser that the shell starts for a web address.
#include <optional>
#include <string>

#include "platform/base/com.h"
#include "platform/framework/office.h"

// A ribbon control as Outlook passes it to a callback.
class FakeRibbonControl final : public IRibbonControl {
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
  explicit FakeRibbonControl(std::wstring id) : id_(std::move(id)) {}
  std::wstring id_;
  ULONG refs_ = 1;
};

// Calls a ribbon callback of the add-in object as Outlook does: the
// object's IDispatch, GetIDsOfNames for the name, then Invoke with the
// control as the one argument. The callback's result lands in `result`.
HRESULT InvokeRibbonCallback(IUnknown* addin, const wchar_t* name, const std::wstring& controlId,
                             Variant* result = nullptr);
// The pixel size of a picture that GetImage returned; 0 when it is none.
int PictureWidth(const Variant& picture);

// Points the https protocol at the url_recorder program for the object's
// lifetime, so that the shell's "open" of a web address is seen.
class BrowserRecorder {
 public:
  BrowserRecorder();
  ~BrowserRecorder();
  BrowserRecorder(const BrowserRecorder&) = delete;
  BrowserRecorder& operator=(const BrowserRecorder&) = delete;

  // The addresses opened so far, one a line (in no particular order), after waiting up to the
  // timeout for at least `count` of them.
  std::string WaitForAddresses(int count, DWORD timeoutMs = 20000);

 private:
  std::optional<std::wstring> previousCommand_;
};
