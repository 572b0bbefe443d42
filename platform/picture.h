#pragma once
// Pictures drawn with GDI and handed to Office as IPictureDisp: 32-bit
// bitmaps whose untouched pixels are transparent.
#include <functional>

#include <ocidl.h>
#include <windows.h>

#include "platform/com.h"

// The colour a drawing routine must not use: what it leaves in it is
// transparent.
inline constexpr COLORREF kTransparentColor = RGB(255, 0, 255);

// A square picture of `size` pixels; the routine draws on a device context
// with the bitmap selected.
ComPtr<IPictureDisp> DrawPicture(int size, const std::function<void(HDC dc, int size)>& draw);
