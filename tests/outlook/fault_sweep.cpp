#include "tests/outlook/fault_sweep.h"

#include <map>
#include <tuple>

#include "platform/base/text.h"

namespace standin {

namespace {
const char* AccessName(Access access) {
  switch (access) {
    case Access::Get:
      return "get";
    case Access::Put:
      return "put";
    case Access::Call:
      return "call";
    default:
      return "lookup";
  }
}
}  // namespace

std::vector<FaultCase> FaultSweep(const std::vector<Call>& calls) {
  std::vector<FaultCase> cases;
  std::map<std::tuple<std::wstring, std::wstring, Access>, int> seen;
  for (const Call& call : calls) {
    if (!call.known) continue;
    const int at = ++seen[{call.object, call.member, call.access}];
    cases.push_back({call.object, call.member, call.access, at,
                     WideToUtf8(call.object + L"." + call.member) + "#" + std::to_string(at) + " (" +
                         AccessName(call.access) + ")"});
  }
  return cases;
}

}  // namespace standin
