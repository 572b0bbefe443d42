#pragma once
// Whether an activation context makes Common Controls 6 available: what the
// add-in's manifest is for.
#include <string>
#include <vector>

#include <windows.h>

// `context` null with QUERY_ACTCTX_FLAG_USE_ACTIVE_ACTCTX: the thread's
// active context.
inline bool HoldsCommonControls6(HANDLE context, DWORD flags = 0) {
  // Each answer carries its strings behind its record: ask for the size first.
  const auto query = [&](DWORD* index, ULONG infoClass) {
    SIZE_T size = 0;
    QueryActCtxW(flags, context, index, infoClass, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!size || !QueryActCtxW(flags, context, index, infoClass, buffer.data(), size, &size)) buffer.clear();
    return buffer;
  };
  const std::vector<BYTE> detailsBuffer = query(nullptr, ActivationContextDetailedInformation);
  if (detailsBuffer.empty()) return false;
  const auto* details = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detailsBuffer.data());
  for (DWORD index = 1; index <= details->ulAssemblyCount; ++index) {
    const std::vector<BYTE> buffer = query(&index, AssemblyDetailedInformationInActivationContext);
    if (buffer.empty()) continue;
    const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    if (!assembly->lpAssemblyEncodedAssemblyIdentity) continue;
    const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
    if (identity.find(L"Microsoft.Windows.Common-Controls") != std::wstring::npos &&
        identity.find(L"version=\"6.") != std::wstring::npos)
      return true;
  }
  return false;
}

inline bool ActiveContextHoldsCommonControls6() {
  return HoldsCommonControls6(nullptr, QUERY_ACTCTX_FLAG_USE_ACTIVE_ACTCTX);
}
