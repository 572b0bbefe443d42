#pragma once
// Resource ids of the dialogs, shared by dialogs.rc and the code. The
// manifest is resource ISOLATIONAWARE_NOSTATICIMPORT_MANIFEST_RESOURCE_ID (3)
// of type RT_MANIFEST: the loader leaves it alone, and the code activates it
// around the windows it creates.
#define IDI_NOTE 300
#define IDB_ABOUT 301
