#pragma once
// Resource ids of the dialogs, shared by dialogs.rc and the code. The
// manifest is resource 2 of type RT_MANIFEST, the id Windows gives a DLL's
// own activation context.
#define IDI_NOTE 300
#define IDB_ABOUT 301
