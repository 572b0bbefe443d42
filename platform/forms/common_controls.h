#pragma once
// The common controls library that the module's manifest asks for (version
// 6), reached at run time: a static import would bind the DLL to whatever
// version the host's context loads first.
#include <windows.h>

// The library's export of that name, or null. Call it inside an
// ActivationScope, so that the lookup finds version 6.
FARPROC CommonControlsEntry(const char* name);
// Registers the common controls' window classes of the given ICC_ set
// (InitCommonControlsEx); inside an ActivationScope, as above. False when
// the library or its entry is missing.
bool InitCommonControlClasses(DWORD classes);
