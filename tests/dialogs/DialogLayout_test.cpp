// The options dialog and the about box laid out at 96 DPI and, in a child
// process, at 144 DPI (high_dpi.h): every control where the design puts it,
// scaled, inside the client area and clear of the controls that the design
// keeps apart; fonts scaled with it; the about box's texts within their
// labels.
#include <set>
#include <span>
#include <utility>

#include <gtest/gtest.h>

#include "addin/Settings.h"
#include "addin/dialogs/DlgAbout.h"
#include "addin/dialogs/DlgConfig.h"
#include "tests/dialogs/control_geometry.h"
#include "tests/dialogs/high_dpi.h"

namespace {

struct Designed {
  const wchar_t* name;
  RECT bounds;          // in the form's client area at 96 DPI: left, top, right, bottom
  const wchar_t* face;  // null for a control that shows no text
  int height;           // the font's character height at 96 DPI
  bool bold;
};

// Pairs of controls that the design lets overlap.
using Overlaps = std::set<std::pair<std::wstring, std::wstring>>;

void ExpectLayout(const TForm& form, int clientWidth, int clientHeight, std::span<const Designed> controls,
                  const Overlaps& overlaps) {
  const auto scale = [&](LONG pixels) { return form.Scale(pixels); };
  EXPECT_EQ(scale(clientWidth), form.ClientWidth());
  EXPECT_EQ(scale(clientHeight), form.ClientHeight());
  for (const Designed& d : controls) {
    SCOPED_TRACE(WideToUtf8(d.name));
    const RECT at = BoundsInForm(form.Control(d.name));
    // A control inside a group box adds its own rounding to the box's.
    EXPECT_NEAR(scale(d.bounds.left), at.left, 1);
    EXPECT_NEAR(scale(d.bounds.top), at.top, 1);
    EXPECT_EQ(scale(d.bounds.right - d.bounds.left), at.right - at.left);
    EXPECT_EQ(scale(d.bounds.bottom - d.bounds.top), at.bottom - at.top);
    EXPECT_GE(at.left, 0);
    EXPECT_GE(at.top, 0);
    EXPECT_LE(at.right, form.ClientWidth());
    EXPECT_LE(at.bottom, form.ClientHeight());
    if (!d.face) continue;
    const LOGFONTW font = FontOf(form.Control(d.name).Handle());
    EXPECT_EQ(std::wstring(d.face), font.lfFaceName);
    EXPECT_EQ(-scale(d.height), font.lfHeight);
    EXPECT_EQ(d.bold ? FW_BOLD : FW_NORMAL, font.lfWeight);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (overlaps.contains({controls[i].name, controls[j].name})) continue;
      SCOPED_TRACE(WideToUtf8(std::wstring(controls[i].name) + L" and " + controls[j].name));
      const RECT a = BoundsInForm(form.Control(controls[i].name));
      const RECT b = BoundsInForm(form.Control(controls[j].name));
      RECT common{};
      EXPECT_FALSE(IntersectRect(&common, &a, &b)) << "they overlap";
    }
  }
}

// The height that the label's text needs at the label's width, as a static
// control breaks it, and the height of one line.
std::pair<int, int> TextHeight(const TWinControl& label) {
  const HDC dc = GetDC(label.Handle());
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label.Handle(), WM_GETFONT, 0, 0)));
  RECT area{0, 0, label.Width(), 0};
  const std::wstring text = label.Text();
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CALCRECT | DT_WORDBREAK);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(label.Handle(), dc);
  return {area.bottom, metrics.tmHeight};
}

void CheckOptionsDialog() {
  ButtonCaption = "Pinvarro";
  DefaultCategory = "[Pinvarro]";
  UseCategoryDefault = true;
  TfrmConfig dialog(nullptr);
  const Designed controls[] = {
      {L"GroupBoxOptions", {3, 1, 532, 121}, L"MS Sans Serif", 11, true},
      {L"LabelFiling", {12, 31, 495, 44}, L"Tahoma", 11, false},
      {L"Label6", {12, 56, 91, 69}, L"Tahoma", 11, false},
      {L"cbUseCategoryDefault", {98, 56, 114, 73}, L"MS Sans Serif", 11, false},
      {L"PanelDefCat", {145, 56, 405, 77}, nullptr, 0, false},
      {L"EditDefaultCategory", {145, 56, 405, 77}, L"MS Sans Serif", 11, false},
      {L"btSelectCategory", {413, 54, 460, 79}, L"MS Sans Serif", 11, false},
      {L"btClearCategory", {468, 54, 509, 79}, L"MS Sans Serif", 11, false},
      {L"btnReset", {30, 138, 105, 163}, L"MS Sans Serif", 11, false},
      {L"MainButtonName", {216, 139, 337, 160}, L"MS Sans Serif", 11, false},
      {L"btnOK", {348, 138, 423, 163}, L"MS Sans Serif", 11, false},
      {L"btnCancel", {439, 138, 514, 163}, L"MS Sans Serif", 11, false},
  };
  Overlaps overlaps = {{L"PanelDefCat", L"EditDefaultCategory"}};
  for (const Designed& inside : std::span(controls).subspan(1, 7)) overlaps.insert({L"GroupBoxOptions", inside.name});
  ExpectLayout(dialog, 536, 177, controls, overlaps);
}

void CheckAboutBox() {
  TFormAbout about(nullptr);
  const Designed controls[] = {
      {L"Image1", {0, 8, 170, 178}, nullptr, 0, false},
      {L"LabelTitle", {158, 17, 440, 47}, L"Arial", 25, true},
      {L"Label1", {223, 65, 440, 161}, L"Arial", 27, false},
      {L"LabelVersion", {116, 205, 365, 218}, L"Tahoma", 11, true},
      {L"LabelUrl", {116, 274, 421, 291}, L"Tahoma", 11, false},
      {L"Button1", {211, 334, 278, 359}, L"Tahoma", 11, false},
  };
  // The title's text sits at its right end, clear of the picture.
  ExpectLayout(about, 465, 369, controls, {{L"Image1", L"LabelTitle"}});

  const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(about.Image1->Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP picture{};
  ASSERT_TRUE(GetObjectW(bitmap, sizeof(picture), &picture));
  EXPECT_EQ(about.Scale(170), picture.bmWidth);
  EXPECT_EQ(about.Scale(170), picture.bmHeight);

  const struct {
    const TWinControl* label;
    int lines;
  } texts[] = {{about.LabelTitle, 1}, {about.Label1, 3}, {about.LabelVersion, 1}};
  for (const auto& t : texts) {
    SCOPED_TRACE(WideToUtf8(t.label->Name()));
    const auto [needed, line] = TextHeight(*t.label);
    EXPECT_EQ(t.lines * line, needed) << "no line breaks but the text's own";
    EXPECT_LE(needed, t.label->Height());
  }
}

TEST(DialogLayout, At96Dpi) {
  if (high_dpi::IsChild()) GTEST_SKIP() << "this is the child";
  ASSERT_EQ(96u, TfrmConfig(nullptr).Dpi());
  {
    SCOPED_TRACE("options dialog");
    CheckOptionsDialog();
  }
  SCOPED_TRACE("about box");
  CheckAboutBox();
}

TEST(DialogLayout, At144DpiInAChild) {
  if (high_dpi::IsChild()) GTEST_SKIP() << "this is the child";
  EXPECT_EQ(0u, high_dpi::RunChildAt144Dpi(L"DialogLayoutAt144Dpi.*")) << "the checks at 144 DPI failed (above)";
}

TEST(DialogLayoutAt144Dpi, OptionsDialog) {
  if (!high_dpi::IsChild()) GTEST_SKIP() << "runs in the child at 144 DPI";
  ASSERT_EQ(144u, TfrmConfig(nullptr).Dpi());
  CheckOptionsDialog();
}

TEST(DialogLayoutAt144Dpi, AboutBox) {
  if (!high_dpi::IsChild()) GTEST_SKIP() << "runs in the child at 144 DPI";
  CheckAboutBox();
}

}  // namespace
