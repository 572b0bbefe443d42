#pragma once
// The class under which the stand-in's application runs; Outlook's own
// interface IDs and enumeration numbers are in platform/outlook_ids.h.
#include "platform/framework/outlook_ids.h"

namespace standin {

// The class registered for "Outlook.Application" and announced in the
// Running Object Table. Any CLSID serves: callers find it through the ProgID.
inline constexpr CLSID CLSID_StandInApplication = {
    0x9def068a, 0x8c45, 0x478e, {0xac, 0x4a, 0xc1, 0x40, 0xe8, 0x6e, 0xe4, 0xdb}};
inline constexpr wchar_t kOutlookProgId[] = L"Outlook.Application";

}  // namespace standin
