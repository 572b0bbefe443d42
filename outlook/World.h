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
  std::wstring text;
  int at = 0;
  HRESULT code = E_FAIL;
  int calls = 0;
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
  // The one application while it lives, and the references to it that the
  // handle and the Running Object Table hold.
  DispatchObject* application = nullptr;
  long ownApplicationReferences = 0;

  // Counts the call against every fault on it; the first fault that fires
  // decides.
  std::optional<Fault> FaultFor(const std::wstring& object, const std::wstring& member);
};

}  // namespace detail
}  // namespace standin
