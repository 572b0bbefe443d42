/*
 * Implements the shared World's behaviour: matching calls against test faults, checking the
 * registered Outlook version, holding item files open, and bookkeeping when an object loses or
 * regains its last reference. Released and Revived move objects between the live and released
 * sets. Files in heldFiles stay open only while some live object reports their item through
 * ItemKeptOpen, so Released decides when they close.
 */
#include "outlook/World.h"

#include <algorithm>

#include "outlook/DispatchObject.h"
#include "outlook/OutlookRegistration.h"

namespace standin::detail {

// The final TRUE makes CompareStringOrdinal ignore case; the comparison is ordinal, so the user's
// locale plays no part.
bool SameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::optional<Fault> World::FaultFor(const Call& call) {
  std::optional<Fault> fired;
  // A call of an unknown member returns before the loop, so it neither fires nor advances any
  // fault's count.
  if (!call.known) return fired;
  for (Fault& fault : faults) {
    if (!fault.object.empty() && !SameName(fault.object, call.object)) continue;
    if (!SameName(fault.member, call.member)) continue;
    if (fault.access && *fault.access != call.access) continue;
    // Every matching fault counts the call, even after another has fired. With at 0 a fault fires
    // on each call; otherwise only on the at-th, so at=2 fires on the second call and not on the
    // first or third.
    ++fault.calls;
    if (!fired && (fault.at == 0 || fault.at == fault.calls)) fired = fault;
  }
  return fired;
}

bool World::PlaysOutlook2003() const { return RegisteredOutlookVersion() == OutlookVersion::Outlook2003; }

void World::HoldFile(const Item& item, const std::wstring& path) {
  if (!keepItemFilesOpen) return;
  // Opening without FILE_SHARE_DELETE makes deleting or renaming the file fail while it is held.
  unique_hfile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) heldFiles.push_back({&item, std::move(file)});
}

void World::Released(DispatchObject* object) {
  // The object leaves live first, so the any_of below looks only at other objects of the same
  // item.
  live.erase(object);
  if (const Item* item = object->ItemKeptOpen()) {
    const bool itemLives = std::any_of(live.begin(), live.end(),
                                       [item](const DispatchObject* other) { return other->ItemKeptOpen() == item; });
    if (!itemLives) std::erase_if(heldFiles, [item](const HeldFile& held) { return held.item == item; });
  }
  if (keepReleased)
    released.insert(object);
  else
    delete object;
}

void World::Revived(DispatchObject* object) {
  if (released.erase(object)) live.insert(object);
}

}  // namespace standin::detail
