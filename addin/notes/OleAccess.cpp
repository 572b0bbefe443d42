#include "addin/notes/OleAccess.h"

#include <vector>

namespace {

DISPID MemberId(IDispatch* object, const wchar_t* member) {
  if (!object) throw EOleError(E_POINTER, std::wstring(L"Cannot reach '") + member + L"' of a missing object.");
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) throw EOleError(hr, std::wstring(L"The object has no member '") + member + L"'.");
  return id;
}

Variant Invoke(IDispatch* object, const wchar_t* member, WORD flags, std::vector<VARIANT> args) {
  const DISPID id = MemberId(object, member);
  DISPPARAMS params{};
  DISPID putId = DISPID_PROPERTYPUT;
  // IDispatch takes its arguments last first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  params.rgvarg = reversed.empty() ? nullptr : reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  Variant result;
  EXCEPINFO error{};
  UINT badArg = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                    flags == DISPATCH_PROPERTYPUT ? nullptr : result.put(), &error, &badArg);
  if (hr == DISP_E_EXCEPTION) {
    if (error.pfnDeferredFillIn) error.pfnDeferredFillIn(&error);
    Bstr description, source, help;
    *description.put() = error.bstrDescription;
    *source.put() = error.bstrSource;
    *help.put() = error.bstrHelpFile;
    const HRESULT code = error.scode ? error.scode : HRESULT_FROM_WIN32(error.wCode);
    throw EOleError(FAILED(code) ? code : E_FAIL,
                    description.str().empty() ? HResultMessage(code) : description.str());
  }
  // IDispatch reports other failures by code alone; an error object left on
  // the thread would belong to some earlier call.
  if (FAILED(hr)) throw EOleError(hr, std::wstring(L"'") + member + L"' failed: " + HResultMessage(hr));
  return result;
}

std::vector<VARIANT> Raw(std::initializer_list<Variant> args) {
  std::vector<VARIANT> raw;
  for (const auto& a : args) raw.push_back(a.get());
  return raw;
}

}  // namespace

Variant OleGet(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args) {
  return Invoke(object, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, Raw(args));
}

ComPtr<IDispatch> OleGetObject(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args) {
  return OleGet(object, member, args).AsDispatch();
}

void OlePut(IDispatch* object, const wchar_t* member, const Variant& value) {
  Invoke(object, member, DISPATCH_PROPERTYPUT, {value.get()});
}

Variant OleCall(IDispatch* object, const wchar_t* member, std::initializer_list<Variant> args) {
  return Invoke(object, member, DISPATCH_METHOD, Raw(args));
}

ComPtr<IDispatch> TakeAs(IDispatch* object, REFIID iid) {
  ComPtr<IDispatch> result;
  if (object) object->QueryInterface(iid, result.put_void());
  return result;
}
