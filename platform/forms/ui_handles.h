#pragma once
// Owning wrappers for the window-system objects the forms layer creates.
#include "platform/base/handle.h"

struct FontTraits {
  using type = HFONT;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { DeleteObject(h); }
};
struct BrushTraits {
  using type = HBRUSH;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { DeleteObject(h); }
};
struct BitmapTraits {
  using type = HBITMAP;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { DeleteObject(h); }
};
struct IconTraits {
  using type = HICON;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { DestroyIcon(h); }
};
struct WindowTraits {
  using type = HWND;
  static type Invalid() noexcept { return nullptr; }
  static void Close(type h) noexcept { DestroyWindow(h); }
};

using unique_hfont = UniqueHandle<FontTraits>;
using unique_hbrush = UniqueHandle<BrushTraits>;
using unique_hbitmap = UniqueHandle<BitmapTraits>;
using unique_hicon = UniqueHandle<IconTraits>;
using unique_hwnd = UniqueHandle<WindowTraits>;
