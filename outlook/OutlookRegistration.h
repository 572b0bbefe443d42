#pragma once
// Outlook's COM registration as the add-in reads it to tell Outlook's
// version: the ProgID "Outlook.Application", its CLSID and the CLSID's
// LocalServer32 path, whose folder names the version. Written per machine
// (HKLM\Software\Classes), where Wine keeps the classes root. Raise
// Exception when the registry refuses.
#include <string>

namespace standin {

enum class OutlookVersion { Outlook2003, Outlook2016 };

// A server path in the folder of that version: "Office11" for 2003,
// "Office16" otherwise. No file lies there.
std::wstring OutlookServerPath(OutlookVersion version);

// Registers kOutlookProgId for CLSID_StandInApplication with this
// LocalServer32 path (any text, so that a test can vary its case).
void RegisterOutlookClass(const std::wstring& serverPath);
void RegisterOutlookClass(OutlookVersion version);
// Removes the ProgID and the class; missing keys are fine.
void UnregisterOutlookClass();

// The version that the registration names: Outlook 2003 when the class's
// server path holds "Office11" (in any case), the later one otherwise, and
// when there is no registration or it cannot be read.
OutlookVersion RegisteredOutlookVersion() noexcept;

}  // namespace standin
