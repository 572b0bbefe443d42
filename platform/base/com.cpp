/*
 * Turns HRESULTs into text and EOleError exceptions, and converts Variant values through
 * VariantChangeType. Every conversion failure goes through ThrowIfFailed, so it carries the
 * thread's error description when there is one.
 */
#include "platform/base/com.h"

#include <cstdio>

std::wstring HResultMessage(HRESULT hr) {
  std::wstring text = SystemErrorMessage(static_cast<DWORD>(hr));
  // SystemErrorMessage falls back to "System error N." when the system has no text; that is
  // replaced by the padded hex code, such as "Error 0x0000ABCD.".
  if (text.rfind(L"System error ", 0) == 0) {
    wchar_t code[32];
    std::swprintf(code, 32, L"Error 0x%08lX.", static_cast<unsigned long>(hr));
    text = code;
  }
  return text;
}

void ThrowIfFailed(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) == S_OK && info) {
    Bstr description;
    // An empty description falls through to the HRESULT's own text.
    if (SUCCEEDED(info->GetDescription(description.put())) && !description.str().empty())
      throw EOleError(hr, description.str());
  }
  throw EOleError(hr, HResultMessage(hr));
}

namespace {
Variant ChangedTo(const VARIANT& v, VARTYPE type) {
  Variant out;
  // The value is converted into a fresh variant and the source is left unchanged; const_cast is
  // needed only because the API takes a non-const pointer.
  ThrowIfFailed(VariantChangeType(out.put(), const_cast<VARIANT*>(&v), 0, type));
  return out;
}
}  // namespace

std::wstring Variant::AsString() const {
  const Variant s = ChangedTo(v_, VT_BSTR);
  return std::wstring(s.v_.bstrVal, SysStringLen(s.v_.bstrVal));
}

int32_t Variant::AsInt() const { return ChangedTo(v_, VT_I4).v_.lVal; }

ComPtr<IDispatch> Variant::AsDispatch() const {
  if (v_.vt == VT_EMPTY || v_.vt == VT_NULL) return {};
  const Variant d = ChangedTo(v_, VT_DISPATCH);
  // The ComPtr takes its own reference, and d releases its reference when it goes out of scope, so
  // the count stays balanced.
  return ComPtr<IDispatch>(d.v_.pdispVal);
}
