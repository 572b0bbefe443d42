#pragma once
// The emptiest native add-in, the floor of the cold-start benchmark: one COM
// class whose IDTExtensibility2 answers S_OK everywhere, registered as an
// in-process server under this ProgID.
inline constexpr wchar_t kEmptyAddinProgId[] = L"PinvarroBench.EmptyAddin";
