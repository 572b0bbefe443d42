#pragma once
// Where a form put a control and which font it gave it, as the editor's
// tests at every DPI read them.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/controls.h"

inline RECT BoundsInForm(const TWinControl& control) {
  return {control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
}

inline void ExpectBounds(const RECT& expected, const TWinControl& control) {
  const RECT bounds = BoundsInForm(control);
  EXPECT_EQ(expected.left, bounds.left);
  EXPECT_EQ(expected.top, bounds.top);
  EXPECT_EQ(expected.right, bounds.right);
  EXPECT_EQ(expected.bottom, bounds.bottom);
}

inline LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}
