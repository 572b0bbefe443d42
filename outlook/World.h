#pragma once
// What the stand-in's objects share with each other and with the test's
// handle: the world's data, the call log, the faults and the register of
// live objects. The objects keep it alive, so it outlasts the handle while
// anyone still holds one of them.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "outlook/StandInOutlook.h"
#include "platform/base/handle.h"

namespace standin {

class DispatchObject;

namespace detail {

// Member and object names compare as OLE Automation compares them: without
// regard to case.
bool SameName(std::wstring_view a, std::wstring_view b);

enum class ActiveWindow { None, Explorer, Inspector };

struct Fault {
  std::wstring object;
  std::wstring member;
  // Every access when empty.
  std::optional<Access> access;
  std::wstring text;
  int at = 0;
  HRESULT code = E_FAIL;
  int calls = 0;
};

// A file that Outlook keeps open for an item while the item lives.
struct HeldFile {
  const Item* item;
  unique_hfile file;
};

struct World {
  ActiveWindow activeWindow = ActiveWindow::Explorer;
  std::vector<std::shared_ptr<Item>> selection;
  std::shared_ptr<Item> inspectorItem;
  std::vector<std::shared_ptr<Store>> stores;
  std::vector<std::shared_ptr<Item>> createdItems;
  std::function<std::wstring(const std::wstring&)> categoriesDialog;

  std::vector<Call> calls;
  std::vector<Fault> faults;
  std::set<DispatchObject*> live;
  // Objects after their last release: kept (not freed) while the handle
  // lives, so that a release too many finds them; freed with the handle.
  std::set<DispatchObject*> released;
  bool keepReleased = true;
  int overReleases = 0;
  // The one application while it lives, and the references to it that the
  // handle and the Running Object Table hold.
  DispatchObject* application = nullptr;
  long ownApplicationReferences = 0;

  bool keepItemFilesOpen = false;
  std::vector<HeldFile> heldFiles;

  // Counts the call against every fault on it; the first fault that fires
  // decides. Calls of members that the object lacks meet no fault.
  std::optional<Fault> FaultFor(const Call& call);

  // Whether the registered Outlook is a 2003 (its server path lies in an
  // "Office11" folder); read at each asking, so that a test may register
  // either version at any time.
  bool PlaysOutlook2003() const;

  // With keepItemFilesOpen, opens the file for the item (sharing reading and
  // writing, not deleting) until no object of the item lives.
  void HoldFile(const Item& item, const std::wstring& path);

  // The object's last reference went (it leaves the live objects, and the
  // files of its item close when it was the item's last object) or came
  // back.
  void Released(DispatchObject* object);
  void Revived(DispatchObject* object);
};

}  // namespace detail
}  // namespace standin
