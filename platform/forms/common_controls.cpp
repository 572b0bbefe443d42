#include "platform/forms/common_controls.h"

#include <commctrl.h>

FARPROC CommonControlsEntry(const char* name) {
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  if (!comctl) comctl = LoadLibraryW(L"comctl32.dll");
  return comctl ? GetProcAddress(comctl, name) : nullptr;
}

bool InitCommonControlClasses(DWORD classes) {
  using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const auto init =
      reinterpret_cast<InitCommonControlsExFn>(reinterpret_cast<void*>(CommonControlsEntry("InitCommonControlsEx")));
  if (!init) return false;
  const INITCOMMONCONTROLSEX request{sizeof(request), classes};
  return init(&request) != FALSE;
}
