#include "platform/forms/picture.h"

#include <cstdint>

#include <olectl.h>

#include "platform/base/handle.h"
#include "platform/base/module.h"

namespace {
struct MemoryDcTraits {
  using type = HDC;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type dc) noexcept { DeleteDC(dc); }
};
using unique_memory_dc = UniqueHandle<MemoryDcTraits>;

[[noreturn]] void RaiseGdiError() { throw Exception(L"Cannot draw a picture. " + SystemErrorMessage(GetLastError())); }
}  // namespace

ComPtr<IPictureDisp> DrawPicture(int size, const std::function<void(HDC dc, int size)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  unique_hbitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) RaiseGdiError();
  {
    unique_memory_dc dc(CreateCompatibleDC(nullptr));
    if (!dc) RaiseGdiError();
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    const RECT all{0, 0, size, size};
    HBRUSH background = CreateSolidBrush(kTransparentColor);
    FillRect(dc.get(), &all, background);
    DeleteObject(background);
    draw(dc.get(), size);
    GdiFlush();
    SelectObject(dc.get(), old);
  }
  // GDI leaves the alpha channel at zero: make what was drawn opaque and the
  // rest transparent (premultiplied, so transparent pixels are black).
  auto* pixel = static_cast<uint32_t*>(bits);
  constexpr uint32_t transparent = 0xFF00FF;  // kTransparentColor as a DIB pixel
  for (int i = 0; i < size * size; ++i) pixel[i] = (pixel[i] & 0xFFFFFF) == transparent ? 0 : (pixel[i] | 0xFF000000);

  PICTDESC description{};
  description.cbSizeofstruct = sizeof(description);
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap.get();
  ComPtr<IPictureDisp> picture;
  ThrowIfFailed(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, picture.put_void()));
  // The picture owns the bitmap now.
  bitmap.release();
  return picture;
}

unique_hbitmap LoadPictureResource(int resource, int width, int height) {
  unique_hbitmap source(static_cast<HBITMAP>(
      LoadImageW(ThisModule(), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!source || width <= 0 || height <= 0) return {};
  BITMAP size{};
  GetObjectW(source.get(), sizeof(size), &size);
  if (size.bmWidth == width && size.bmHeight == height) return source;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  unique_hbitmap scaled(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  unique_memory_dc from(CreateCompatibleDC(nullptr));
  unique_memory_dc to(CreateCompatibleDC(nullptr));
  if (!scaled || !from || !to) return {};
  const HGDIOBJ oldFrom = SelectObject(from.get(), source.get());
  const HGDIOBJ oldTo = SelectObject(to.get(), scaled.get());
  SetStretchBltMode(to.get(), HALFTONE);
  SetBrushOrgEx(to.get(), 0, 0, nullptr);
  const BOOL drawn = StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  GdiFlush();
  SelectObject(from.get(), oldFrom);
  SelectObject(to.get(), oldTo);
  if (!drawn) return {};
  return scaled;
}
