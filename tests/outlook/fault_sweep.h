#pragma once
// Fault sweeps: fail each Outlook call of a command in turn.
//
// Run the command once against a stand-in with no faults, starting from a
// cleared log (StandInOutlook::ClearCalls), and hand its log to
// FaultSweep. Each case names one logged call by object, member, access and
// `at`, the number of calls of that object, member and access up to and
// including this one. For each case, set the world up as before, then
//   outlook.FailAccess(c.object, c.member, c.access, text, c.at);
// and rerun the command: exactly that call fails (FailAccess counts from the
// moment it is set, as the log counted from the cleared start), so the
// command must report exactly one error and leave nothing behind.
// SCOPED_TRACE(c.label) names the case ("MailItem.Save#1 (call)").
//
// Calls of members that the object lacks (Call::known false) are left out:
// they fail anyway and no fault reaches them.
#include <string>
#include <vector>

#include "outlook/StandInOutlook.h"

namespace standin {

struct FaultCase {
  std::wstring object;
  std::wstring member;
  Access access = Access::Get;
  int at = 0;
  // UTF-8: "Object.Member#at (get|put|call)".
  std::string label;
};

std::vector<FaultCase> FaultSweep(const std::vector<Call>& calls);

}  // namespace standin
