#include "platform/forms/message_dialog.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/support/ui_driver.h"

namespace {

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(MessageDlg, TypeGivesTheTitleAndButtonsTheChoices) {
  const struct {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const wchar_t* title;
    std::vector<std::wstring> captions;
    const wchar_t* press;
    int result;
  } cases[] = {
      {TMsgDlgType::mtInformation, mbCancel, L"Information", {L"Cancel"}, L"Cancel", mrCancel},
      {TMsgDlgType::mtWarning, mbCancel, L"Warning", {L"Cancel"}, L"Cancel", mrCancel},
      {TMsgDlgType::mtConfirmation, mbYes | mbNo, L"Confirm", {L"Yes", L"No"}, L"Yes", mrYes},
      {TMsgDlgType::mtConfirmation, mbYes | mbNo, L"Confirm", {L"Yes", L"No"}, L"No", mrNo},
      {TMsgDlgType::mtWarning, mbOK | mbCancel, L"Warning", {L"OK", L"Cancel"}, L"OK", mrOk},
      {TMsgDlgType::mtWarning, mbOK, L"Warning", {L"OK"}, L"OK", mrOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.title) + " / " + WideToUtf8(c.press));
    UiDriver driver;
    std::vector<std::wstring> texts, captions;
    driver.Expect([&](HWND box) {
      texts = StaticTexts(box);
      captions = ButtonCaptions(box);
      ClickButton(box, c.press);
    });
    EXPECT_EQ(c.result, MessageDlg(L"Select an e-mail messsage.", c.type, c.buttons, 0));
    EXPECT_EQ(std::vector<std::wstring>{c.title}, driver.Seen());
    EXPECT_TRUE(Contains(texts, L"Select an e-mail messsage.")) << "message not shown";
    EXPECT_EQ(c.captions, captions);
  }
}

TEST(MessageDlg, ClosingTheBoxAnotherWayIsNoYes) {
  UiDriver driver;
  driver.Expect([](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); });
  EXPECT_EQ(mrCancel, MessageDlg(L"Delete the note?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0));
}

}  // namespace
