/*
 * Builds the world and its application, exposes the application to COM through the Running Object
 * Table and a class factory, and implements the test-facing StandInOutlook API over the shared
 * World. The constructor creates the application before announcing it and serving its class, and
 * the destructor withdraws both before freeing released objects. ownApplicationReferences counts
 * the references that the StandInOutlook and the Running Object Table hold on the application.
 * CallersReferences subtracts them, so the instrumentation reports only what callers hold. The
 * Item helpers build the same data that the dispatch objects read and change.
 */
#include "outlook/StandInOutlook.h"

#include <algorithm>

#include "outlook/ItemFile.h"
#include "outlook/Objects.h"

namespace standin {

namespace {

// Outlook runs as one instance: creating its class gives the running
// application, for as long as there is one.
class ApplicationFactory final : public IClassFactory {
 public:
  // Holding the WorldPtr keeps the world alive for as long as COM keeps the factory.
  explicit ApplicationFactory(WorldPtr world) : world_(std::move(world)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Each creation returns the same application object; QueryInterface adds the caller's reference.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // Once the world has no application, creation reports that the server is stopping.
    if (!world_->application) return CO_E_SERVER_STOPPING;
    return world_->application->QueryInterface(riid, ppv);
  }
  // Locking is a no-op: the StandInOutlook's life alone decides when serving stops.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  WorldPtr world_;
  std::atomic<ULONG> references_{0};
};

// An object's references that callers hold: the application's less the
// world's own. Below zero when callers released more than they took.
long CallersReferences(const detail::World& world, const DispatchObject* object) {
  // For example, an application with 3 references, 2 of them the world's own, gives 1 held by
  // callers.
  return object->References() - (object == world.application ? world.ownApplicationReferences : 0);
}

}  // namespace

// A note's body "Buy milk\nthen eggs" gives the subject "Buy milk".
std::wstring Item::Subject() const { return kind == ItemKind::Note ? NoteSubject(body) : subject; }

std::shared_ptr<Item> NewItem(ItemKind kind, std::wstring subject) {
  auto item = std::make_shared<Item>();
  item->kind = kind;
  item->subject = std::move(subject);
  return item;
}

std::shared_ptr<Item> NewMail(std::wstring subject, std::wstring categories) {
  auto mail = NewItem(ItemKind::Mail, std::move(subject));
  mail->categories = std::move(categories);
  return mail;
}

std::shared_ptr<Item> NewNote(std::wstring body, std::wstring categories) {
  auto note = NewItem(ItemKind::Note);
  note->body = std::move(body);
  note->categories = std::move(categories);
  return note;
}

std::shared_ptr<Attachment> AttachNote(Item& mail, std::wstring body, std::wstring categories) {
  // Uses the same naming and bytes that Attachments.Add would produce for that note's item file.
  const auto note = NewNote(std::move(body), std::move(categories));
  auto names = AttachedItemNames(note->Subject());
  return AttachFile(mail, std::move(names.displayName), std::move(names.fileName), WriteItemFile(*note));
}

std::shared_ptr<Attachment> AttachFile(Item& mail, std::wstring displayName, std::wstring fileName,
                                       std::string content) {
  auto attachment =
      std::make_shared<Attachment>(Attachment{std::move(displayName), std::move(fileName), std::move(content)});
  mail.attachments.push_back(attachment);
  return attachment;
}

StandInOutlook::StandInOutlook() : world_(std::make_shared<detail::World>()) {
  application_ = ComPtr<IDispatch>(NewApplication(world_));
  // This one reference is application_ itself.
  world_->ownApplicationReferences = 1;
  try {
    SetAnnounced(true);
    SetServingClass(true);
  } catch (...) {
    // If serving fails, announcing is undone before rethrowing. If announcing itself threw,
    // rotCookie_ is still 0 and this call returns at once.
    SetAnnounced(false);
    throw;
  }
}

// Objects released by then are freed; those still held live on and are
// freed at their last release.
StandInOutlook::~StandInOutlook() {
  // Withdrawing first means no new caller reaches the application. After keepReleased is cleared,
  // later releases free objects directly.
  SetServingClass(false);
  SetAnnounced(false);
  world_->ownApplicationReferences = 0;
  world_->keepReleased = false;
  for (DispatchObject* released : std::exchange(world_->released, {})) delete released;
}

ComPtr<IDispatch> StandInOutlook::Application() const { return application_; }

void StandInOutlook::ShowExplorer(std::vector<std::shared_ptr<Item>> selection) {
  world_->activeWindow = detail::ActiveWindow::Explorer;
  world_->selection = std::move(selection);
}

void StandInOutlook::ShowInspector(std::shared_ptr<Item> item) {
  world_->activeWindow = detail::ActiveWindow::Inspector;
  world_->inspectorItem = std::move(item);
}

void StandInOutlook::ShowNoWindow() { world_->activeWindow = detail::ActiveWindow::None; }

std::shared_ptr<Store> StandInOutlook::AddStore(std::wstring name, std::vector<Category> categories) {
  auto store = std::make_shared<Store>(Store{std::move(name), std::move(categories)});
  world_->stores.push_back(store);
  return store;
}

const std::vector<std::shared_ptr<Store>>& StandInOutlook::Stores() const { return world_->stores; }

const std::vector<std::shared_ptr<Item>>& StandInOutlook::CreatedItems() const { return world_->createdItems; }

void StandInOutlook::ScriptCategoriesDialog(std::function<std::wstring(const std::wstring& shown)> choose) {
  world_->categoriesDialog = std::move(choose);
}

std::shared_ptr<Item> StandInOutlook::ItemBehind(IUnknown* object) const {
  if (!object) return nullptr;
  ComPtr<IUnknown> identity;
  // QueryInterface for IUnknown yields the canonical identity pointer, which is compared with each
  // live object's IUnknown.
  if (FAILED(object->QueryInterface(IID_IUnknown, identity.put_void()))) return nullptr;
  for (DispatchObject* live : world_->live)
    if (static_cast<IUnknown*>(static_cast<IDispatch*>(live)) == identity.get()) return live->ItemData();
  return nullptr;
}

// The Running Object Table keeps its own references to what it announces;
// they are the world's, not a caller's, so they are counted as such.
void StandInOutlook::SetAnnounced(bool announced) {
  // A zero cookie means not announced, so repeating the current state does nothing.
  if (announced == (rotCookie_ != 0)) return;
  const auto before = static_cast<long>(world_->application->References());
  if (announced) {
    ThrowIfFailed(RegisterActiveObject(application_.get(), CLSID_StandInApplication, ACTIVEOBJECT_STRONG, &rotCookie_));
  } else {
    RevokeActiveObject(std::exchange(rotCookie_, 0), nullptr);
  }
  // The Running Object Table's references are measured, not assumed. For example, 1 before and 2
  // after a strong registration adds 1 to the world's own count, and revoking subtracts it back.
  world_->ownApplicationReferences += static_cast<long>(world_->application->References()) - before;
}

void StandInOutlook::SetServingClass(bool serving) {
  if (serving == (classCookie_ != 0)) return;
  if (serving) {
    // The ComPtr's reference ends at scope exit; while the class is registered, COM keeps its own.
    ComPtr<IClassFactory> factory(new ApplicationFactory(world_));
    ThrowIfFailed(CoRegisterClassObject(CLSID_StandInApplication, factory.get(), CLSCTX_LOCAL_SERVER,
                                        REGCLS_MULTIPLEUSE, &classCookie_));
  } else {
    CoRevokeClassObject(std::exchange(classCookie_, 0));
  }
}

const std::vector<Call>& StandInOutlook::Calls() const { return world_->calls; }

std::vector<std::wstring> StandInOutlook::CallNames() const {
  std::vector<std::wstring> names;
  for (const Call& call : world_->calls) names.push_back(call.object + L"." + call.member);
  return names;
}

void StandInOutlook::ClearCalls() { world_->calls.clear(); }

void StandInOutlook::FailMember(std::wstring object, std::wstring member, std::wstring text, int at, HRESULT code) {
  world_->faults.push_back({std::move(object), std::move(member), std::nullopt, std::move(text), at, code});
}

void StandInOutlook::FailAccess(std::wstring object, std::wstring member, Access access, std::wstring text, int at,
                                HRESULT code) {
  world_->faults.push_back({std::move(object), std::move(member), access, std::move(text), at, code});
}

void StandInOutlook::ClearFaults() { world_->faults.clear(); }

void StandInOutlook::KeepItemFilesOpen(bool keep) { world_->keepItemFilesOpen = keep; }

int StandInOutlook::LiveObjects() const {
  // The application is always in live while it exists, so it is taken out of the count.
  return static_cast<int>(world_->live.size()) - (world_->application ? 1 : 0);
}

// A release too many on one object must not hide a reference kept on
// another: only what callers hold counts here.
long StandInOutlook::OutsideReferences() const {
  long references = 0;
  // Each object is clamped at zero: a mail held once and an attachment at -1 give 1, not 0.
  for (const DispatchObject* live : world_->live) references += std::max(0L, CallersReferences(*world_, live));
  return references;
}

int StandInOutlook::OverReleases() const {
  long overReleases = world_->overReleases;
  // Adds the callers' deficit on the application to the world's overReleases count.
  if (world_->application) overReleases += std::max(0L, -CallersReferences(*world_, world_->application));
  return static_cast<int>(overReleases);
}

std::wstring StandInOutlook::LiveObjectSummary() const {
  std::wstring summary;
  const auto add = [&](const DispatchObject* object, long references) {
    if (!summary.empty()) summary += L"; ";
    summary += std::wstring(object->Kind()) + L": " + std::to_wstring(references) +
               (references == 1 ? L" ref" : L" refs") + (references < 0 ? L" (released too often)" : L"");
  };
  for (const DispatchObject* live : world_->live) {
    const long references = CallersReferences(*world_, live);
    // The application is listed only when callers hold it or have over-released it; every other
    // live object is listed, even at 0. Released objects appear only with negative counts.
    if (references != 0 || live != world_->application) add(live, references);
  }
  for (const DispatchObject* released : world_->released)
    if (released->References() < 0) add(released, released->References());
  return summary.empty() ? L"nothing" : summary;
}

}  // namespace standin
