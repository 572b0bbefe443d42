// The note editor on a 144-DPI screen. A program reads the screen's DPI when
// it starts, so this program sets the prefix's DPI, runs itself again as a
// child that does the checking, and puts the setting back however the child
// ends: the programs after it see 96 DPI again.
#include "addin/dialogs/DlgNoteContent.h"

#include <gtest/gtest.h>

#include "tests/dialogs/control_geometry.h"
#include "tests/support/test_support.h"

namespace {

constexpr wchar_t kChildVariable[] = L"PINVARRO_HIGH_DPI_CHILD";
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

bool IsChild() { return GetEnvironmentVariableW(kChildVariable, nullptr, 0) > 0; }

class LogPixelsGuard {
 public:
  explicit LogPixelsGuard(DWORD dpi) {
    DWORD size = sizeof(saved_);
    hadValue_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &saved_, &size) ==
                ERROR_SUCCESS;
    Write(dpi);
  }
  ~LogPixelsGuard() {
    if (hadValue_) {
      Write(saved_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    }
  }
  LogPixelsGuard(const LogPixelsGuard&) = delete;
  LogPixelsGuard& operator=(const LogPixelsGuard&) = delete;

 private:
  static void Write(DWORD dpi) {
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)));
  }
  bool hadValue_ = false;
  DWORD saved_ = 0;
};

TEST(NoteEditorHighDpi, RunsTheChecksAt144Dpi) {
  if (IsChild()) GTEST_SKIP() << "this is the child";
  LogPixelsGuard dpi(144);
  SetEnvironmentVariableW(kChildVariable, L"1");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const DWORD code = WaitExitCode(StartProcess(L"\"" + std::wstring(self) + L"\" --gtest_filter=NoteEditorAt144Dpi.*"));
  SetEnvironmentVariableW(kChildVariable, nullptr);
  EXPECT_EQ(0u, code) << "the checks at 144 DPI failed (their output is above)";
}

TEST(NoteEditorAt144Dpi, TheDesignScalesByOneAndAHalf) {
  if (!IsChild()) GTEST_SKIP() << "runs in the child at 144 DPI";
  TFrmNoteContent editor(nullptr);
  ASSERT_EQ(144u, editor.Dpi());
  EXPECT_EQ(803, editor.ClientWidth());
  EXPECT_EQ(573, editor.ClientHeight());
  EXPECT_EQ(244, editor.Left()) << "a screen position is not a design size";
  EXPECT_EQ(219, editor.Top());

  const struct {
    const TWinControl* control;
    RECT bounds;
  } controls[] = {
      {editor.EditNoteMemo, {0, 0, 803, 356}},
      {editor.BtnOK, {521, 377, 634, 415}},
      {editor.BtnCancel, {660, 377, 773, 415}},
      {editor.BtnTimeStamp, {30, 377, 177, 415}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(WideToUtf8(c.control->Name()));
    ExpectBounds(c.bounds, *c.control);
  }
  EXPECT_EQ(-20, FontOf(editor.EditNoteMemo->Handle()).lfHeight) << "10 points";
  EXPECT_EQ(-17, FontOf(editor.BtnOK->Handle()).lfHeight) << "11 design pixels";

  const auto icon = reinterpret_cast<HICON>(SendMessageW(editor.Handle(), WM_GETICON, ICON_SMALL, 0));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), bitmap.bmWidth);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(NoteEditorAt144Dpi, TheFinalLayoutScalesAndKeepsTheButtonsInside) {
  if (!IsChild()) GTEST_SKIP() << "runs in the child at 144 DPI";
  TFrmNoteContent editor(nullptr);
  const int designedHeight = editor.Height();
  editor.ApplyFinalLayout();
  EXPECT_EQ(designedHeight - 137, editor.Height()) << "91 design pixels";
  EXPECT_EQ(436, editor.ClientHeight());
  EXPECT_EQ(editor.Height() - 140, editor.EditNoteMemo->Height()) << "93 design pixels";
  for (const TButton* button : {editor.BtnOK, editor.BtnCancel, editor.BtnTimeStamp}) {
    SCOPED_TRACE(WideToUtf8(button->Name()));
    EXPECT_EQ(editor.EditNoteMemo->Height() + 21, button->Top()) << "14 design pixels";
    EXPECT_LE(button->Top() + button->Height(), editor.ClientHeight()) << "the button is wholly visible";
  }
}

}  // namespace
