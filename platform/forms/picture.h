#pragma once
// Pictures: drawn with GDI and handed to Office as IPictureDisp (32-bit
// bitmaps whose untouched pixels are transparent), and the bitmaps of the
// module's resources at the size a form shows them.
#include <functional>

#include <ocidl.h>
#include <windows.h>

#include "platform/base/com.h"
#include "platform/forms/ui_handles.h"

// The colour a drawing routine must not use: what it leaves in it is
// transparent.
inline constexpr COLORREF kTransparentColor = RGB(255, 0, 255);

// A square picture of `size` pixels; the routine draws on a device context
// with the bitmap selected.
ComPtr<IPictureDisp> DrawPicture(int size, const std::function<void(HDC dc, int size)>& draw);

// The module's bitmap resource as a 24-bit bitmap of width x height pixels,
// stretched with halftone smoothing when the resource's own size differs.
// Null when the resource is missing or the bitmap cannot be made.
unique_hbitmap LoadPictureResource(int resource, int width, int height);
