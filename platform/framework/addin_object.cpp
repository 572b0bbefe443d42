#include "platform/framework/addin_object.h"

#include "platform/framework/com_server.h"

namespace {
constexpr DISPID kDispidOnAction = 0x100;
constexpr DISPID kDispidGetImage = 0x101;

// The ribbon hands its control as a dispatch or unknown pointer, possibly by
// reference; null when the argument is none of these.
ComPtr<IRibbonControl> RibbonControlArgument(VARIANT& argument) {
  Variant value;
  if (FAILED(VariantCopyInd(value.put(), &argument))) return {};
  IUnknown* object = nullptr;
  if (value.type() == VT_DISPATCH) object = value.get().pdispVal;
  if (value.type() == VT_UNKNOWN) object = value.get().punkVal;
  ComPtr<IRibbonControl> control;
  if (object) object->QueryInterface(__uuidof(IRibbonControl), control.put_void());
  return control;
}
}  // namespace

TadxAddin::TadxAddin(ModuleCreator createModule, TypeInfoSource typeInfo)
    : FCreateModule(std::move(createModule)), FTypeInfo(std::move(typeInfo)) {
  ComServer().ObjectCreated();
}

TadxAddin::~TadxAddin() {
  FModule.reset();
  ComServer().ObjectDestroyed();
}

HRESULT TadxAddin::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, __uuidof(IDTExtensibility2))) {
    *object = static_cast<IDTExtensibility2*>(this);
  } else if (IsEqualIID(riid, __uuidof(IRibbonExtensibility))) {
    *object = static_cast<IRibbonExtensibility*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG TadxAddin::AddRef() { return ++FRefCount; }

ULONG TadxAddin::Release() {
  const ULONG count = --FRefCount;
  if (count == 0) delete this;
  return count;
}

HRESULT TadxAddin::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = FTypeInfo ? 1 : 0;
  return S_OK;
}

HRESULT TadxAddin::GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo) {
  if (!typeInfo) return E_POINTER;
  *typeInfo = nullptr;
  if (index != 0 || !FTypeInfo) return DISP_E_BADINDEX;
  try {
    *typeInfo = FTypeInfo().detach();
    return S_OK;
  } catch (...) {
    return CurrentExceptionHResult();
  }
}

HRESULT TadxAddin::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids || !names[0]) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (_wcsicmp(names[0], kRibbonOnAction) == 0) {
    ids[0] = kDispidOnAction;
  } else if (_wcsicmp(names[0], kRibbonGetImage) == 0) {
    ids[0] = kDispidGetImage;
  } else {
    return DISP_E_UNKNOWNNAME;
  }
  // The callbacks take no named arguments.
  return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT TadxAddin::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                          UINT* argumentError) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if ((id != kDispidOnAction && id != kDispidGetImage) || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  if (!params) return E_POINTER;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (params->cArgs < 1 || !params->rgvarg) return DISP_E_BADPARAMCOUNT;
  if (id == kDispidGetImage && !result) return E_POINTER;
  try {
    // The handler may make Outlook release this object or disconnect it.
    const ComPtr<IDTExtensibility2> self(this);
    // The control is the callbacks' first argument; IDispatch hands the
    // arguments over last first.
    const UINT index = params->cArgs - 1;
    const ComPtr<IRibbonControl> control = RibbonControlArgument(params->rgvarg[index]);
    if (!control) {
      if (argumentError) *argumentError = index;
      return DISP_E_TYPEMISMATCH;
    }
    const std::shared_ptr<TadxCOMAddInModule> module = FModule;
    if (!module) return E_UNEXPECTED;
    Bstr controlId;
    ThrowIfFailed(control->get_Id(controlId.put()));
    if (id == kDispidOnAction) return module->RibbonClick(controlId.str(), control.get()) ? S_OK : E_INVALIDARG;

    ComPtr<IPictureDisp> picture = module->RibbonPicture(controlId.str());
    if (!picture) return E_INVALIDARG;
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = picture.detach();
    return S_OK;
  } catch (...) {
    return CurrentExceptionHResult();
  }
}

HRESULT TadxAddin::OnConnection(IDispatch* Application, ext_ConnectMode ConnectMode, IDispatch*, SAFEARRAY**) {
  if (!Application) return E_POINTER;
  try {
    const ComPtr<IDTExtensibility2> self(this);
    const std::shared_ptr<TadxCOMAddInModule> module = FCreateModule();
    module->ConnectHost(ComPtr<IDispatch>(Application));
    FModule = module;
    if (ConnectMode != ext_cm_Startup) module->AddInStartupComplete();
    return S_OK;
  } catch (...) {
    return CurrentExceptionHResult();
  }
}

HRESULT TadxAddin::OnDisconnection(ext_DisconnectMode, SAFEARRAY**) {
  FModule.reset();
  return S_OK;
}

HRESULT TadxAddin::OnAddInsUpdate(SAFEARRAY**) { return S_OK; }

HRESULT TadxAddin::OnStartupComplete(SAFEARRAY**) {
  const ComPtr<IDTExtensibility2> self(this);
  if (const std::shared_ptr<TadxCOMAddInModule> module = FModule) module->AddInStartupComplete();
  return S_OK;
}

HRESULT TadxAddin::OnBeginShutdown(SAFEARRAY**) { return S_OK; }

HRESULT TadxAddin::GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) {
  if (!RibbonXml) return E_POINTER;
  *RibbonXml = nullptr;
  try {
    const std::shared_ptr<TadxCOMAddInModule> module = FModule;
    const std::wstring xml = module ? module->GetCustomUI(RibbonID ? RibbonID : L"") : std::wstring();
    *RibbonXml = SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size()));
    return *RibbonXml ? S_OK : E_OUTOFMEMORY;
  } catch (...) {
    return CurrentExceptionHResult();
  }
}
