#include "platform/picture.h"

#include <cstdint>

#include <olectl.h>

#include "platform/handle.h"

namespace {
struct BitmapTraits {
  using type = HBITMAP;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type bitmap) noexcept { DeleteObject(bitmap); }
};
struct MemoryDcTraits {
  using type = HDC;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type dc) noexcept { DeleteDC(dc); }
};
using unique_hbitmap = UniqueHandle<BitmapTraits>;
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
