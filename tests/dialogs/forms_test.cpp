// The forms layer on real windows: a form built from its description, its
// modal loop, its keyboard interface and the application's services.
#include "platform/form.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "addin/dialogs/DialogResources.h"
#include "platform/activation.h"
#include "platform/application.h"
#include "platform/message_dialog.h"
#include "tests/dialogs/common_controls_probe.h"
#include "tests/support/ui_driver.h"

namespace {

class TProbeForm : public TForm {
 public:
  TProbeForm();

  TWinControl& EditName() { return Control(L"EditName"); }
  TMemo& Notes() { return Control<TMemo>(L"MemoNotes"); }

  void OkClick(TWinControl& Sender) {
    resultSeenByClick = ModalResult();
    events.push_back(L"click " + Sender.Name());
  }
  void FailClick(TWinControl&) { throw Exception(L"The handler failed."); }
  void ProbeKeyPress(TWinControl&, wchar_t& Key) {
    events.push_back(std::wstring(L"key ") + Key);
    if (swallowKeys) Key = 0;
  }
  void ProbeShow(TWinControl&) {
    events.push_back(L"show");
    contextOnShow = ActiveContextHoldsCommonControls6();
  }

  std::vector<std::wstring> events;
  int resultSeenByClick = -1;
  bool swallowKeys = false;
  bool contextOnShow = false;
};

const TControlDescription kProbeControls[] = {
    {.kind = TControlKind::Memo,
     .name = L"MemoNotes",
     .bounds = {10, 40, 200, 100},
     .style = WS_VSCROLL,
     .anchors = akLeft | akTop | akRight | akBottom,
     .tabOrder = 0},
    {.kind = TControlKind::Edit,
     .name = L"EditName",
     .caption = L"name",
     .bounds = {10, 10, 200, 21},
     .anchors = akLeft | akTop | akRight,
     .tabOrder = 1},
    {.kind = TControlKind::CheckBox,
     .name = L"CheckFlag",
     .caption = L"Flag",
     .bounds = {220, 10, 70, 17},
     .tabOrder = 2},
    {.kind = TControlKind::Label, .name = L"LabelHint", .caption = L"Hint", .bounds = {220, 40, 70, 13}},
    {.kind = TControlKind::GroupBox, .name = L"GroupFrame", .caption = L"Frame", .bounds = {215, 60, 80, 50}},
    {.kind = TControlKind::Button,
     .name = L"ButtonOk",
     .caption = L"OK",
     .bounds = {130, 165, 75, 25},
     .anchors = akRight | akBottom,
     .tabOrder = 3,
     .modalResult = mrOk,
     .isDefault = true,
     .onClick = Handler<&TProbeForm::OkClick>},
    {.kind = TControlKind::Button,
     .name = L"ButtonCancel",
     .caption = L"Cancel",
     .bounds = {215, 165, 75, 25},
     .anchors = akRight | akBottom,
     .tabOrder = 4,
     .modalResult = mrCancel,
     .isCancel = true},
    {.kind = TControlKind::Button,
     .name = L"ButtonFail",
     .caption = L"Fail",
     .bounds = {10, 165, 75, 25},
     .anchors = akLeft | akBottom,
     .onClick = Handler<&TProbeForm::FailClick>},
};

const TFormDescription kProbeForm = {
    .caption = L"Probe",
    .clientWidth = 300,
    .clientHeight = 200,
    .left = 50,
    .top = 60,
    .color = clWhite,
    .icon = IDI_NOTE,
    .keyPreview = true,
    .onKeyPress = Handler<&TProbeForm::ProbeKeyPress>,
    .onShow = Handler<&TProbeForm::ProbeShow>,
    .controls = kProbeControls,
};

TProbeForm::TProbeForm() : TForm(kProbeForm) {}

const TFormDescription kCenteredForm = {
    .caption = L"Centred",
    .clientWidth = 200,
    .clientHeight = 100,
    .position = TFormPosition::ScreenCenter,
    .border = TBorderStyle::Dialog,
};

RECT ClientRectOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Runs the form modally with one handler and returns its result.
int ShowWith(TForm& form, const UiDriver::Handler& handler) {
  UiDriver driver;
  driver.Expect(handler);
  return form.ShowModal();
}

// The shift key as the form's keyboard handling reads it.
void SetShift(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST(FormBuild, EachRowBecomesAChildOfItsKindWhereTheDescriptionPutsIt) {
  TProbeForm form;
  ASSERT_EQ(96u, form.Dpi()) << "this prefix runs at 96 DPI";
  const struct {
    const wchar_t* name;
    const wchar_t* className;
    DWORD styleMask;
    DWORD style;
    RECT bounds;
    const wchar_t* text;
  } cases[] = {
      {L"MemoNotes",
       L"Edit",
       ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOHSCROLL | WS_TABSTOP,
       ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
       {10, 40, 210, 140},
       L""},
      {L"EditName",
       L"Edit",
       ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP,
       ES_AUTOHSCROLL | WS_TABSTOP,
       {10, 10, 210, 31},
       L"name"},
      {L"CheckFlag", L"Button", BS_TYPEMASK | WS_TABSTOP, BS_AUTOCHECKBOX | WS_TABSTOP, {220, 10, 290, 27}, L"Flag"},
      {L"LabelHint", L"Static", WS_TABSTOP, 0, {220, 40, 290, 53}, L"Hint"},
      {L"GroupFrame", L"Button", BS_TYPEMASK | WS_TABSTOP, BS_GROUPBOX, {215, 60, 295, 110}, L"Frame"},
      {L"ButtonOk", L"Button", BS_TYPEMASK | WS_TABSTOP, BS_DEFPUSHBUTTON | WS_TABSTOP, {130, 165, 205, 190}, L"OK"},
      {L"ButtonCancel", L"Button", BS_TYPEMASK, BS_PUSHBUTTON, {215, 165, 290, 190}, L"Cancel"},
      {L"ButtonFail", L"Button", WS_TABSTOP, 0, {10, 165, 85, 190}, L"Fail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    const HWND window = form.Control(c.name).Handle();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(form.Handle(), GetParent(window));
    EXPECT_EQ(c.className, ClassName(window));
    EXPECT_EQ(c.style, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & c.styleMask);
    const RECT bounds = ClientRectOf(window);
    EXPECT_EQ(c.bounds.left, bounds.left);
    EXPECT_EQ(c.bounds.top, bounds.top);
    EXPECT_EQ(c.bounds.right, bounds.right);
    EXPECT_EQ(c.bounds.bottom, bounds.bottom);
    EXPECT_EQ(c.text, WindowText(window));
    EXPECT_NE(0, SendMessageW(window, WM_GETFONT, 0, 0)) << "every control has the form's font";
  }
  EXPECT_EQ(L"Probe", WindowText(form.Handle()));
  EXPECT_EQ(300, form.ClientWidth());
  EXPECT_EQ(200, form.ClientHeight());
  EXPECT_EQ(50, form.Left());
  EXPECT_EQ(60, form.Top());
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_NE(0, SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0));
  EXPECT_THROW(form.Control(L"NoSuchControl"), EAssertionFailed);
  EXPECT_THROW(form.Control<TMemo>(L"EditName"), EAssertionFailed);
}

TEST(FormBuild, AnchorsHoldControlsToTheirEdgesWhenTheFormIsResized) {
  TProbeForm form;
  // A control placed from code keeps its new distances from then on.
  form.Control(L"ButtonFail").SetBounds(20, 150, 75, 25);
  form.SetBounds(form.Left(), form.Top(), form.Width() + 40, form.Height() + 30);
  ASSERT_EQ(340, form.ClientWidth());
  ASSERT_EQ(230, form.ClientHeight());
  const struct {
    const wchar_t* name;
    RECT bounds;
  } cases[] = {
      {L"MemoNotes", {10, 40, 250, 170}},   // all four: grows both ways
      {L"EditName", {10, 10, 250, 31}},     // left and right: grows wider
      {L"CheckFlag", {220, 10, 290, 27}},   // left and top: stays
      {L"ButtonOk", {170, 195, 245, 220}},  // right and bottom: moves
      {L"ButtonFail", {20, 180, 95, 205}},  // left and bottom, from where code put it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    const RECT bounds = ClientRectOf(form.Control(c.name).Handle());
    EXPECT_EQ(c.bounds.left, bounds.left);
    EXPECT_EQ(c.bounds.top, bounds.top);
    EXPECT_EQ(c.bounds.right, bounds.right);
    EXPECT_EQ(c.bounds.bottom, bounds.bottom);
  }
}

TEST(FormModal, AButtonSetsTheResultBeforeItsHandlerRunsAndTheOwnerIsDisabledMeanwhile) {
  // The host's window, active when the command starts.
  unique_hwnd host(CreateWindowExW(0, L"Static", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                   nullptr, nullptr, nullptr));
  SetActiveWindow(host.get());
  TProbeForm form;
  HWND ownerDuring = nullptr;
  bool hostEnabledDuring = true;
  bool focusOnFirstTabStop = false;
  const int result = ShowWith(form, [&](HWND window) {
    ownerDuring = GetWindow(window, GW_OWNER);
    hostEnabledDuring = IsWindowEnabled(host.get());
    focusOnFirstTabStop = GetFocus() == form.Notes().Handle();
    ClickButton(window, L"OK");
  });
  EXPECT_EQ(mrOk, result);
  EXPECT_EQ(mrOk, form.resultSeenByClick);
  EXPECT_EQ((std::vector<std::wstring>{L"show", L"click ButtonOk"}), form.events);
  EXPECT_EQ(host.get(), ownerDuring);
  EXPECT_FALSE(hostEnabledDuring);
  EXPECT_TRUE(focusOnFirstTabStop);
  EXPECT_TRUE(IsWindowEnabled(host.get()));
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(nullptr, GetWindow(form.Handle(), GW_OWNER)) << "a kept form must not go down with the host's window";
  EXPECT_TRUE(form.contextOnShow) << "handlers run inside the module's activation context";

  // The same form shows again, the focus where it was when it closed.
  bool focusKept = false;
  EXPECT_EQ(mrCancel, ShowWith(form, [&](HWND window) {
              focusKept = form.Control(L"ButtonOk").Focused();
              ClickButton(window, L"Cancel");
            }));
  EXPECT_TRUE(focusKept);
}

TEST(FormModal, TheCloseBoxAndAQuittingHostGiveCancel) {
  TProbeForm form;
  EXPECT_EQ(mrCancel, ShowWith(form, [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }));

  EXPECT_EQ(mrCancel, ShowWith(form, [](HWND) { PostQuitMessage(3); }));
  MSG quit{};
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the host's loop still has to see it";
  EXPECT_EQ(3u, quit.wParam);
}

TEST(FormModal, AFailingHandlerIsShownInTheErrorBoxAndTheFormStaysOpen) {
  TProbeForm form;
  UiDriver driver;
  std::wstring title;
  std::vector<std::wstring> texts;
  bool stillShowing = false;
  driver.Expect([&](HWND window) {
    ClickButton(window, L"Fail");
    stillShowing = IsWindowVisible(window) && form.ModalResult() == mrNone;
    ClickButton(window, L"OK");
  });
  driver.Expect([&](HWND box) {
    title = WindowText(box);
    texts = StaticTexts(box);
    ClickButton(box, L"OK");
  });
  EXPECT_EQ(mrOk, form.ShowModal());
  EXPECT_EQ(L"dialogs_forms_test", title);
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), L"The handler failed."));
  EXPECT_TRUE(stillShowing);
}

TEST(FormModal, AShowingFormCannotBeShownAgain) {
  TProbeForm form;
  bool raised = false;
  ShowWith(form, [&](HWND window) {
    try {
      form.ShowModal();
    } catch (const Exception&) {
      raised = true;
    }
    ClickButton(window, L"Cancel");
  });
  EXPECT_TRUE(raised);
}

TEST(FormModal, AScreenCentredDialogOpensInTheMiddleOfTheWorkArea) {
  TForm form(kCenteredForm);
  const LONG style = GetWindowLongW(form.Handle(), GWL_STYLE);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  EXPECT_TRUE(style & WS_SYSMENU);
  RECT work{}, shown{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ShowWith(form, [&](HWND window) {
    GetWindowRect(window, &shown);
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_NEAR((work.left + work.right) / 2, (shown.left + shown.right) / 2, 1);
  EXPECT_NEAR((work.top + work.bottom) / 2, (shown.top + shown.bottom) / 2, 1);
}

TEST(FormKeyboard, DialogKeysReachTheirButtonsAndOtherKeysTheFocusedControl) {
  const struct {
    const char* what;
    const wchar_t* focus;
    UINT key;
    int result;
    const wchar_t* memoText;
  } cases[] = {
      {"Escape presses the cancel button", L"EditName", VK_ESCAPE, mrCancel, L""},
      {"Enter in an edit presses the default button", L"EditName", VK_RETURN, mrOk, L""},
      {"Enter on a focused button presses it", L"ButtonCancel", VK_RETURN, mrCancel, L""},
      {"Enter in a memo breaks the line", L"MemoNotes", VK_RETURN, mrNone, L"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TProbeForm form;
    int resultAfterKey = -1;
    const int result = ShowWith(form, [&](HWND window) {
      PressKey(form.Control(c.focus).Handle(), c.key);
      ProcessMessages();
      resultAfterKey = form.ModalResult();
      if (resultAfterKey == mrNone) ClickButton(window, L"Cancel");
    });
    EXPECT_EQ(c.result, resultAfterKey);
    EXPECT_EQ(c.result == mrNone ? mrCancel : c.result, result);
    EXPECT_EQ(c.memoText, form.Notes().Text());
  }
}

TEST(FormKeyboard, TabMovesThroughTheTabOrderBothWays) {
  TProbeForm form;
  std::vector<std::wstring> forward, backward;
  ShowWith(form, [&](HWND window) {
    const auto focusedName = [&] {
      for (const wchar_t* name : {L"MemoNotes", L"EditName", L"CheckFlag", L"ButtonOk", L"ButtonCancel"})
        if (form.Control(name).Focused()) return std::wstring(name);
      return std::wstring(L"?");
    };
    for (int i = 0; i < 5; ++i) {
      PressKey(GetFocus(), VK_TAB);
      ProcessMessages();
      forward.push_back(focusedName());
    }
    SetShift(true);
    for (int i = 0; i < 2; ++i) {
      PressKey(GetFocus(), VK_TAB);
      ProcessMessages();
      backward.push_back(focusedName());
    }
    SetShift(false);
    ClickButton(window, L"Cancel");
  });
  EXPECT_EQ((std::vector<std::wstring>{L"EditName", L"CheckFlag", L"ButtonOk", L"ButtonCancel", L"MemoNotes"}),
            forward);
  EXPECT_EQ((std::vector<std::wstring>{L"ButtonCancel", L"ButtonOk"}), backward);
  EXPECT_EQ(L"", form.Notes().Text()) << "no tab character went into the memo";
}

TEST(FormKeyboard, KeyPreviewSeesTypedCharactersFirstAndMayTakeThemAway) {
  for (const bool swallow : {false, true}) {
    SCOPED_TRACE(swallow ? "swallowed" : "passed on");
    TProbeForm form;
    form.swallowKeys = swallow;
    ShowWith(form, [&](HWND window) {
      const HWND edit = form.EditName().Handle();
      SetWindowTextW(edit, L"");
      PostMessageW(edit, WM_CHAR, L'x', 1);
      ProcessMessages();
      ClickButton(window, L"Cancel");
    });
    EXPECT_EQ((std::vector<std::wstring>{L"show", L"key x"}), form.events);
    EXPECT_EQ(swallow ? L"" : L"x", form.EditName().Text());
  }
}

TEST(FormFocus, OnlyAVisibleEnabledControlTakesTheFocus) {
  TProbeForm form;
  EnableWindow(form.EditName().Handle(), FALSE);
  EXPECT_THROW(form.EditName().SetFocus(), Exception);
  ShowWindow(form.Notes().Handle(), SW_HIDE);
  EXPECT_THROW(form.Notes().SetFocus(), Exception);
  EXPECT_NO_THROW(form.Control(L"ButtonOk").SetFocus()) << "the form itself is still hidden: focus on activation";
}

TEST(Application, ProcessMessagesHandlesWhatWaitsAndLeavesAQuitForTheHost) {
  unique_hwnd target(CreateWindowExW(0, L"Edit", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  for (const wchar_t c : std::wstring(L"done")) PostMessageW(target.get(), WM_CHAR, c, 1);
  PostQuitMessage(7);
  ProcessMessages();
  EXPECT_EQ(L"done", WindowText(target.get()));
  MSG quit{};
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7u, quit.wParam);
}

TEST(Activation, TheScopeActivatesTheModulesCommonControls6) {
  EXPECT_FALSE(ActiveContextHoldsCommonControls6()) << "the test program itself asks for nothing";
  {
    ActivationScope scope;
    EXPECT_TRUE(ActiveContextHoldsCommonControls6());
    {
      ActivationScope nested;
      EXPECT_TRUE(ActiveContextHoldsCommonControls6());
    }
    EXPECT_TRUE(ActiveContextHoldsCommonControls6());
  }
  EXPECT_FALSE(ActiveContextHoldsCommonControls6());
}

}  // namespace
