// The driver itself, on the system's own message box: the harness every
// dialog test stands on.
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(UiDriver, HandsOverAMessageBoxAndAnswersIt) {
  UiDriver driver;
  std::vector<std::wstring> texts, buttons;
  driver.Expect([&](HWND box) {
    texts = StaticTexts(box);
    buttons = ButtonCaptions(box);
    ClickButton(box, L"No");
  });
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, L"Delete?", L"Title", MB_YESNO));
  EXPECT_EQ(std::vector<std::wstring>{L"Title"}, driver.Seen());
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), L"Delete?"));
  EXPECT_EQ((std::vector<std::wstring>{L"Yes", L"No"}), buttons);
}

TEST(UiDriver, EscapeReachesTheBoxThroughItsLoop) {
  UiDriver driver;
  driver.Expect([](HWND box) { PressKey(GetFocus() ? GetFocus() : box, VK_ESCAPE); });
  EXPECT_EQ(IDCANCEL, MessageBoxW(nullptr, L"text", L"Esc", MB_OKCANCEL));
}

}  // namespace
