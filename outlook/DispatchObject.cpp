#include "outlook/DispatchObject.h"

#include <new>

namespace standin {

namespace {

void FillError(EXCEPINFO* error, HRESULT code, const std::wstring& text) {
  if (!error) return;
  *error = EXCEPINFO{};
  error->bstrSource = SysAllocString(L"Outlook");
  error->bstrDescription = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  error->scode = code;
}

// The log keeps values, never references: an object argument would count
// as a reference held from outside.
Variant Logged(const VARIANT& value) {
  Variant copy;
  if (FAILED(VariantCopyInd(copy.put(), const_cast<VARIANT*>(&value)))) return Variant(L"<unreadable>");
  if (copy.type() == VT_DISPATCH || copy.type() == VT_UNKNOWN) return Variant(L"<object>");
  return copy;
}

bool Omitted(const VARIANT& value) { return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND; }

// How a call on a member that the object lacks meant to use it, by its flags.
Access AccessOf(WORD flags) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return Access::Put;
  if (flags & DISPATCH_PROPERTYGET) return Access::Get;
  return Access::Call;
}

// Outlook's MAPI_E_NOT_FOUND.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004010F);

Variant ChangedTo(const VARIANT& value, VARTYPE type, UINT position) {
  Variant out;
  if (FAILED(VariantChangeType(out.put(), const_cast<VARIANT*>(&value), 0, type))) throw ArgumentError{position};
  return out;
}

}  // namespace

bool Args::Has(size_t i) const { return i < params_.cArgs && !Omitted(At(i)); }

bool Args::IsText(size_t i) const {
  Variant value;
  return SUCCEEDED(VariantCopyInd(value.put(), const_cast<VARIANT*>(&At(i)))) && value.type() == VT_BSTR;
}

int32_t Args::Int(size_t i) const {
  return ChangedTo(At(i), VT_I4, static_cast<UINT>(params_.cArgs - 1 - i)).get().lVal;
}

std::wstring Args::Text(size_t i) const {
  const Variant text = ChangedTo(At(i), VT_BSTR, static_cast<UINT>(params_.cArgs - 1 - i));
  return std::wstring(text.get().bstrVal, SysStringLen(text.get().bstrVal));
}

void Fail(std::wstring text, HRESULT code) { throw EOutlookError(std::move(text), code); }

void FailInvalidValue() { Fail(L"One or more parameter values are not valid.", E_INVALIDARG); }

void FailNotFound() { Fail(L"The attempted operation failed.  An object could not be found.", kNotFound); }

size_t CollectionIndex(int32_t index, size_t count) {
  if (index < 1 || static_cast<size_t>(index) > count) Fail(L"Array index out of bounds.", DISP_E_BADINDEX);
  return static_cast<size_t>(index - 1);
}

size_t CollectionPosition(const Args& args, size_t count) {
  if (args.IsText(0)) FailNotFound();
  return CollectionIndex(args.Int(0), count);
}

DispatchObject::DispatchObject(std::shared_ptr<detail::World> world, const wchar_t* kind, const IID* iid,
                               std::span<const Member> members)
    : world_(std::move(world)), kind_(kind), iid_(iid), members_(members) {
  world_->live.insert(this);
}

DispatchObject::~DispatchObject() { world_->live.erase(this); }

HRESULT DispatchObject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || (iid_ && IsEqualIID(riid, *iid_))) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// An object taken again after its last release lives again.
ULONG DispatchObject::AddRef() {
  const long references = ++references_;
  if (references == 1) world_->Revived(this);
  return static_cast<ULONG>(references);
}

// The last release hands the object to the world, which keeps it while the
// test can still look (so that one release too many shows in the counts
// instead of freeing what someone else still uses).
ULONG DispatchObject::Release() {
  const long left = --references_;
  if (left > 0) return static_cast<ULONG>(left);
  // The world may go with this object.
  const auto world = world_;
  if (left < 0)
    ++world->overReleases;
  else
    world->Released(this);
  return 0;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  try {
    const Member* member = Find(names[0]);
    ids[0] = member ? member->id : DISPID_UNKNOWN;
    if (!member) {
      // The caller never gets as far as saying how it meant to use the name.
      LogUnknown(names[0] ? names[0] : L"", Access::Lookup, nullptr);
      hr = DISP_E_UNKNOWNNAME;
    }
  } catch (...) {
    ids[0] = DISPID_UNKNOWN;
    return E_OUTOFMEMORY;
  }
  // No member takes named arguments.
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* error, UINT* argError) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  const DISPPARAMS none{};
  try {
    const Member* member = Find(id);
    if (!member) {
      LogUnknown(L"DISPID " + std::to_wstring(id), AccessOf(flags), params);
      return DISP_E_MEMBERNOTFOUND;
    }
    return InvokeMember(*member, flags, params ? *params : none, result);
  } catch (const EOutlookError& e) {
    FillError(error, e.Code(), e.Message());
  } catch (const ArgumentError& e) {
    if (argError) *argError = e.position;
    return DISP_E_TYPEMISMATCH;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const Exception& e) {
    FillError(error, E_FAIL, e.Message());
  } catch (...) {
    FillError(error, E_FAIL, L"The operation failed.");
  }
  return DISP_E_EXCEPTION;
}

void DispatchObject::Put(DISPID, const Args&) { Fail(L"The property cannot be changed."); }

const Member* DispatchObject::Find(DISPID id) const {
  for (const Member& member : members_)
    if (member.id == id) return Known(member) ? &member : nullptr;
  return nullptr;
}

const Member* DispatchObject::Find(const wchar_t* name) const {
  if (!name) return nullptr;
  for (const Member& member : members_)
    if (detail::SameName(member.name, name)) return Known(member) ? &member : nullptr;
  return nullptr;
}

// Only the few members that came with Outlook 2007 ask which version runs.
bool DispatchObject::Known(const Member& member) const { return !member.since2007 || !world_->PlaysOutlook2003(); }

void DispatchObject::LogUnknown(std::wstring member, Access access, const DISPPARAMS* params) {
  Call call{kind_, std::move(member), access};
  call.known = false;
  if (params)
    for (UINT i = params->cArgs; i-- > 0;)
      if (!Omitted(params->rgvarg[i])) call.args.push_back(Logged(params->rgvarg[i]));
  world_->calls.push_back(std::move(call));
}

HRESULT DispatchObject::InvokeMember(const Member& member, WORD flags, const DISPPARAMS& params, VARIANT* result) {
  Call call{kind_, member.name};
  if (flags & DISPATCH_PROPERTYPUT) {
    if (member.type != MemberType::WritableProperty) {
      LogUnknown(member.name, Access::Put, &params);
      return DISP_E_MEMBERNOTFOUND;
    }
    if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_PARAMNOTOPTIONAL;
    if (params.cArgs != 1) return DISP_E_BADPARAMCOUNT;
    call.access = Access::Put;
    call.args.push_back(Logged(params.rgvarg[0]));
  } else {
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) {
      LogUnknown(member.name, AccessOf(flags), &params);
      return DISP_E_MEMBERNOTFOUND;
    }
    if (params.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params.cArgs > static_cast<UINT>(member.maxArgs)) return DISP_E_BADPARAMCOUNT;
    const Args args(params);
    for (int i = 0; i < member.minArgs; ++i)
      if (!args.Has(i)) return DISP_E_PARAMNOTOPTIONAL;
    call.access = member.type == MemberType::Method ? Access::Call : Access::Get;
    for (size_t i = 0; i < args.Count(); ++i)
      if (args.Has(i)) call.args.push_back(Logged(params.rgvarg[params.cArgs - 1 - i]));
  }
  world_->calls.push_back(call);
  if (const auto fault = world_->FaultFor(call)) Fail(fault->text, fault->code);

  const Args args(params);
  if (call.access == Access::Put) {
    Put(member.id, args);
    return S_OK;
  }
  Variant value = Get(member.id, args);
  if (result) {
    VariantInit(result);
    return VariantCopy(result, const_cast<VARIANT*>(&value.get()));
  }
  return S_OK;
}

Variant Hand(DispatchObject* fresh) { return Variant(static_cast<IDispatch*>(fresh)); }

Variant NoObject() { return Variant(static_cast<IDispatch*>(nullptr)); }

}  // namespace standin
