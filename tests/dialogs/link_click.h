#pragma once
// Clicks a link of a link label (SysLink) as the mouse does, at a point
// that the label's own hit test puts on that link.
#include <windows.h>

#include <commctrl.h>

// False when no point of the label is on the link with that index.
inline bool ClickLink(HWND label, int index) {
  RECT client{};
  GetClientRect(label, &client);
  for (int y = client.top; y < client.bottom; ++y) {
    for (int x = client.left; x < client.right; ++x) {
      LHITTESTINFO hit{};
      hit.pt = {x, y};
      if (!SendMessageW(label, LM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) || hit.item.iLink != index) continue;
      SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      return true;
    }
  }
  return false;
}
