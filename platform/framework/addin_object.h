#pragma once
// The COM add-in object that Outlook creates: it answers Outlook's
// connection interface and ribbon interface through their vtables, and the
// ribbon's callbacks through IDispatch. Each connection gets a module of its
// own; every call into the object is a boundary that lets no exception out.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/framework/addin_module.h"
#include "platform/framework/office.h"

class TadxAddin : public IDTExtensibility2, public IRibbonExtensibility {
 public:
  using ModuleCreator = std::function<std::unique_ptr<TadxCOMAddInModule>()>;
  // The description of the class's default interface.
  using TypeInfoSource = std::function<ComPtr<ITypeInfo>()>;

  // Starts with one reference, the creator's. GetTypeInfo hands out what
  // typeInfo gives; it is asked only then, since no host needs it to load
  // or start the add-in.
  TadxAddin(ModuleCreator createModule, TypeInfoSource typeInfo);
  virtual ~TadxAddin();
  TadxAddin(const TadxAddin&) = delete;
  TadxAddin& operator=(const TadxAddin&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
  // The ribbon's callbacks by name: "OnAction" (a click) and "GetImage" (a
  // control's picture), each with the IRibbonControl as its argument.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

  // A new module for every connection, with the host's application. The
  // start-up event fires at once unless Outlook is still starting; then it
  // fires at OnStartupComplete.
  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                                         SAFEARRAY** custom) override;
  // Frees the module, once no call into it is still running.
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode RemoveMode, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) override;

  // The module of the current connection; null while not connected.
  TadxCOMAddInModule* Module() const { return FModule.get(); }

 private:
  std::atomic<ULONG> FRefCount{1};
  ModuleCreator FCreateModule;
  TypeInfoSource FTypeInfo;
  // Shared with the calls running in it, so that a disconnection inside a
  // click (a modal dialog pumps Outlook's messages) frees the module only
  // when that click returns.
  std::shared_ptr<TadxCOMAddInModule> FModule;
};
