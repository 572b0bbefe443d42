#include "outlook/World.h"

namespace standin::detail {

bool SameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::optional<Fault> World::FaultFor(const std::wstring& object, const std::wstring& member) {
  std::optional<Fault> fired;
  for (Fault& fault : faults) {
    if (!fault.object.empty() && !SameName(fault.object, object)) continue;
    if (!SameName(fault.member, member)) continue;
    ++fault.calls;
    if (!fired && (fault.at == 0 || fault.at == fault.calls)) fired = fault;
  }
  return fired;
}

}  // namespace standin::detail
