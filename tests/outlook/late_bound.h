#pragma once
// Calls on the stand-in as a late-bound client makes them, keeping
// everything IDispatch reports so that tests can check how a call failed.
#include <string>
#include <vector>

#include "outlook/StandInOutlook.h"
#include "platform/base/com.h"

struct DispatchResult {
  HRESULT hr = E_UNEXPECTED;
  Variant value;
  // From the EXCEPINFO when hr is DISP_E_EXCEPTION.
  HRESULT scode = S_OK;
  std::wstring source;
  std::wstring description;
  // Written by Invoke on DISP_E_TYPEMISMATCH; 0xdeadbeef when left alone.
  UINT argError = 0xdeadbeef;
};

// GetIDsOfNames, then Invoke with positional arguments, first argument first.
DispatchResult Dispatch(IDispatch* object, const std::wstring& member, WORD flags, const std::vector<Variant>& args);
DispatchResult Get(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args = {});
DispatchResult Put(IDispatch* object, const std::wstring& member, const Variant& value);
DispatchResult CallMethod(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args = {});

// The object a successful read gives; fails the test otherwise.
ComPtr<IDispatch> PropertyObject(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args = {});
ComPtr<IDispatch> MethodObject(IDispatch* object, const std::wstring& member, const std::vector<Variant>& args = {});

// The marker Outlook's callers pass for an omitted optional argument.
Variant Omitted();
