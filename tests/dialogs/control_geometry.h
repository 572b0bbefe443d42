#pragma once
// Where a form put a control, and which font and colours it gave it, as the
// dialogs' tests at every DPI read them.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/forms/form.h"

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

// The background and the text colour that the form gives a child when the
// child paints (message: WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN).
struct PaintColors {
  COLORREF background;
  COLORREF text;
};
inline PaintColors ColorsOf(const TForm& form, UINT message, HWND child) {
  const HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(form.Handle(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));
  const PaintColors colors{GetBkColor(dc), GetTextColor(dc)};
  DeleteDC(dc);
  return colors;
}
