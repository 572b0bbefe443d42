#pragma once
// Owning wrappers for COM values (interface pointers, BSTR, VARIANT) and
// HRESULT checks that turn a failure into our exception with the text that
// COM gives for it.
#include <string>
#include <utility>

#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

#include "platform/base/exception.h"

// A failed COM call; Code() is its HRESULT.
class EOleError : public Exception {
 public:
  EOleError(HRESULT code, std::wstring message) : Exception(std::move(message)), code_(code) {}
  HRESULT Code() const noexcept { return code_; }

 private:
  HRESULT code_;
};

// The text of an HRESULT: the system's message, or its hex code.
std::wstring HResultMessage(HRESULT hr);
// Raises EOleError when hr failed; the message is the thread's IErrorInfo
// description when the failing call left one, else the HRESULT's text.
void ThrowIfFailed(HRESULT hr);

template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a new reference to p.
  explicit ComPtr(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Adopts a reference the caller already owns.
  static ComPtr Attach(T* p) noexcept {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  T* detach() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  // For out-parameters: releases the current value first.
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

  // QueryInterface; a null result when the object lacks the interface.
  template <class U>
  ComPtr<U> query() const noexcept {
    ComPtr<U> r;
    if (p_) p_->QueryInterface(__uuidof(U), r.put_void());
    return r;
  }
  template <class U>
  ComPtr<U> query(REFIID iid) const noexcept {
    ComPtr<U> r;
    if (p_) p_->QueryInterface(iid, r.put_void());
    return r;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() noexcept = default;
  explicit Bstr(std::wstring_view text) : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(Bstr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  Bstr& operator=(Bstr&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s_); }

  BSTR get() const noexcept { return s_; }
  BSTR* put() noexcept {
    SysFreeString(std::exchange(s_, nullptr));
    return &s_;
  }
  std::wstring str() const { return s_ ? std::wstring(s_, SysStringLen(s_)) : std::wstring(); }

 private:
  BSTR s_ = nullptr;
};

class Variant {
 public:
  Variant() noexcept { VariantInit(&v_); }
  Variant(const Variant& o) : Variant() { ThrowIfFailed(VariantCopy(&v_, const_cast<VARIANT*>(&o.v_))); }
  Variant(Variant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
  Variant& operator=(Variant o) noexcept {
    std::swap(v_, o.v_);
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  explicit Variant(std::wstring_view text) : Variant() {
    v_.vt = VT_BSTR;
    v_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  explicit Variant(const wchar_t* text) : Variant(std::wstring_view(text)) {}
  explicit Variant(int32_t value) noexcept : Variant() {
    v_.vt = VT_I4;
    v_.lVal = value;
  }
  explicit Variant(bool value) noexcept : Variant() {
    v_.vt = VT_BOOL;
    v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  // Takes a new reference to the object.
  explicit Variant(IDispatch* object) noexcept : Variant() {
    v_.vt = VT_DISPATCH;
    v_.pdispVal = object;
    if (object) object->AddRef();
  }

  const VARIANT& get() const noexcept { return v_; }
  VARIANT* put() noexcept {
    VariantClear(&v_);
    return &v_;
  }
  VARTYPE type() const noexcept { return v_.vt; }

  // Conversions raise EOleError when the value does not convert.
  std::wstring AsString() const;
  int32_t AsInt() const;
  // Null for VT_EMPTY and VT_NULL; raises for other non-object values.
  ComPtr<IDispatch> AsDispatch() const;

 private:
  VARIANT v_;
};
