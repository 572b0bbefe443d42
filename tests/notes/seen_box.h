#pragma once
// A message box as the user meets it: what it says and which buttons it
// offers, read before it is answered.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ui_driver.h"

struct SeenBox {
  std::vector<std::wstring> texts;
  std::vector<std::wstring> buttons;
  bool Says(const std::wstring& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

// Reads the box into `seen`, then presses its Cancel button.
inline UiDriver::Handler ReadAndCancel(SeenBox& seen) {
  return [&seen](HWND box) {
    seen.texts = StaticTexts(box);
    seen.buttons = ButtonCaptions(box);
    ClickButton(box, L"Cancel");
  };
}
