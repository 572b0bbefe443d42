#pragma once
// The base of every stand-in object: IUnknown with a reference count that
// the world can read, QueryInterface for one Outlook interface, and IDispatch
// over a table of members, with Outlook's way of failing.
#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "outlook/World.h"

namespace standin {

enum class MemberType { Property, WritableProperty, Method };

struct Member {
  const wchar_t* name;
  DISPID id;
  MemberType type;
  int minArgs = 0;
  int maxArgs = 0;
  // Came with Outlook 2007: an Outlook 2003 does not know the name.
  bool since2007 = false;
};

// A call's positional arguments, first argument first. An optional argument
// that the caller omitted (VT_ERROR DISP_E_PARAMNOTFOUND) counts as absent.
class Args {
 public:
  explicit Args(const DISPPARAMS& params) : params_(params) {}
  size_t Count() const { return params_.cArgs; }
  bool Has(size_t i) const;
  // Whether the argument is a text (which a collection's Item takes as a
  // name, never as a position).
  bool IsText(size_t i) const;
  // Conversions raise ArgumentError when the value does not convert.
  int32_t Int(size_t i) const;
  std::wstring Text(size_t i) const;

 private:
  const VARIANT& At(size_t i) const { return params_.rgvarg[params_.cArgs - 1 - i]; }
  const DISPPARAMS& params_;
};

// An argument of the wrong type; position is its index in rgvarg.
struct ArgumentError {
  UINT position;
};

// A failure as Outlook reports one: its text and its HRESULT.
class EOutlookError : public Exception {
 public:
  EOutlookError(std::wstring text, HRESULT code) : Exception(std::move(text)), code_(code) {}
  HRESULT Code() const noexcept { return code_; }

 private:
  HRESULT code_;
};

[[noreturn]] void Fail(std::wstring text, HRESULT code = E_FAIL);
// "One or more parameter values are not valid."
[[noreturn]] void FailInvalidValue();
// What a collection's Item answers for a name that it does not hold.
[[noreturn]] void FailNotFound();
// The zero-based position of a 1-based collection index; an index outside
// 1..count fails as Outlook's collections do.
size_t CollectionIndex(int32_t index, size_t count);
// The position that Item(args) asks for in a collection whose objects have
// no default property that Outlook documents: a text matches none of them.
size_t CollectionPosition(const Args& args, size_t count);

class DispatchObject : public IDispatch {
 public:
  // kind names the object in the log; iid is the Outlook interface it
  // answers besides IUnknown and IDispatch (none when null). The object
  // starts without references: hand it out with Hand().
  DispatchObject(std::shared_ptr<detail::World> world, const wchar_t* kind, const IID* iid,
                 std::span<const Member> members);
  virtual ~DispatchObject();
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* error, UINT* argError) override;

  const wchar_t* Kind() const { return kind_; }
  // Below zero once released more often than referenced.
  long References() const { return references_; }
  // The item this object stands for, if it stands for one.
  virtual std::shared_ptr<Item> ItemData() const { return nullptr; }
  // The item whose files this object keeps open while it lives: its own,
  // or that of the mail whose attachments it shows.
  virtual const Item* ItemKeptOpen() const { return nullptr; }

 protected:
  // A read of a property or a call of a method; id is the member's.
  virtual Variant Get(DISPID id, const Args& args) = 0;
  // A write of a writable property.
  virtual void Put(DISPID id, const Args& value);

  detail::World& World() const { return *world_; }
  const std::shared_ptr<detail::World>& SharedWorld() const { return world_; }

 private:
  // The member by id or name, as the version that the stand-in plays knows it.
  const Member* Find(DISPID id) const;
  const Member* Find(const wchar_t* name) const;
  bool Known(const Member& member) const;
  // Logs a call of a member that the object lacks (or lacks for this access).
  void LogUnknown(std::wstring member, Access access, const DISPPARAMS* params);
  HRESULT InvokeMember(const Member& member, WORD flags, const DISPPARAMS& params, VARIANT* result);

  std::shared_ptr<detail::World> world_;
  const wchar_t* kind_;
  const IID* iid_;
  std::span<const Member> members_;
  std::atomic<long> references_{0};
};

// Hands a new object out as VT_DISPATCH holding its one reference.
Variant Hand(DispatchObject* fresh);
// Outlook's Nothing.
Variant NoObject();

}  // namespace standin
