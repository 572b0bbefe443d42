#include "tests/outlook/late_bound.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"

DispatchResult Dispatch(IDispatch* object, const std::wstring& member, WORD flags, const std::vector<Variant>& args) {
  DispatchResult result;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR name = const_cast<LPOLESTR>(member.c_str());
  result.hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(result.hr)) return result;

  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->get());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO error{};
  result.hr =
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.value.put(), &error, &result.argError);
  if (result.hr == DISP_E_EXCEPTION) {
    result.scode = error.scode;
    result.source = error.bstrSource ? error.bstrSource : L"";
    result.description = error.bstrDescription ? error.bstrDescription : L"";
  }
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return result;
}

DispatchResult Get(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args) {
  return Dispatch(object, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}

DispatchResult Put(IDispatch* object, const std::wstring& member, const Variant& value) {
  return Dispatch(object, member, DISPATCH_PROPERTYPUT, {value});
}

DispatchResult CallMethod(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args) {
  return Dispatch(object, member, DISPATCH_METHOD, args);
}

namespace {
ComPtr<IDispatch> ObjectOf(const DispatchResult& result, const std::wstring& member) {
  EXPECT_EQ(S_OK, result.hr) << WideToUtf8(member) << ": " << WideToUtf8(result.description);
  if (FAILED(result.hr)) return {};
  EXPECT_EQ(VT_DISPATCH, result.value.type()) << WideToUtf8(member);
  return result.value.type() == VT_DISPATCH ? result.value.AsDispatch() : ComPtr<IDispatch>();
}
}  // namespace

ComPtr<IDispatch> PropertyObject(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args) {
  return ObjectOf(Get(object, member, args), member);
}

ComPtr<IDispatch> MethodObject(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args) {
  return ObjectOf(CallMethod(object, member, args), member);
}

Variant Omitted() {
  Variant omitted;
  VARIANT* v = omitted.put();
  v->vt = VT_ERROR;
  v->scode = DISP_E_PARAMNOTFOUND;
  return omitted;
}
