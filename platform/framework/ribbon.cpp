#include "platform/framework/ribbon.h"

#include <algorithm>

#include "platform/base/xml.h"

namespace {
void Attribute(std::wstring& out, const wchar_t* name, std::wstring_view value) {
  if (value.empty()) return;
  out += L' ';
  out += name;
  out += L"=\"" + EscapeXml(value) + L'"';
}

// Office's schema allows a size only on controls that sit in a group itself.
void SizeAttribute(std::wstring& out, const TadxRibbonControl& control, bool inGroup) {
  if (inGroup) Attribute(out, L"size", control.Size == TadxRibbonXControlSize::csLarge ? L"large" : L"normal");
}

// Pictures, labels and tips of the controls that carry them.
void CommonAttributes(std::wstring& out, const TadxRibbonControl& control, bool inGroup) {
  Attribute(out, L"label", control.Caption);
  Attribute(out, L"screentip", control.ScreenTip);
  SizeAttribute(out, control, inGroup);
  if (control.Glyph) Attribute(out, L"getImage", kRibbonGetImage);
}

void AppendControl(std::wstring& out, const TadxRibbonControl& control, bool inGroup);

void AppendChildren(std::wstring& out, const TadxRibbonControl& control, bool inGroup) {
  for (const auto& child : control.Controls()) AppendControl(out, *child, inGroup);
}

void AppendControl(std::wstring& out, const TadxRibbonControl& control, bool inGroup) {
  switch (control.Kind) {
    case TadxRibbonControlKind::Tab:
      out += L"<tab";
      if (control.IdMso.empty()) {
        Attribute(out, L"id", control.Id);
        Attribute(out, L"label", control.Caption);
      } else {
        // A built-in tab keeps Outlook's own label.
        Attribute(out, L"idMso", control.IdMso);
      }
      out += L'>';
      AppendChildren(out, control, false);
      out += L"</tab>";
      return;
    case TadxRibbonControlKind::Group:
      out += L"<group";
      Attribute(out, L"id", control.Id);
      Attribute(out, L"label", control.Caption);
      Attribute(out, L"screentip", control.ScreenTip);
      Attribute(out, L"insertAfterMso", control.InsertAfterIdMso);
      if (control.Glyph) Attribute(out, L"getImage", kRibbonGetImage);
      out += L'>';
      AppendChildren(out, control, true);
      out += L"</group>";
      return;
    case TadxRibbonControlKind::Button:
      out += L"<button";
      Attribute(out, L"id", control.Id);
      CommonAttributes(out, control, inGroup);
      if (control.OnClick) Attribute(out, L"onAction", kRibbonOnAction);
      out += L"/>";
      return;
    case TadxRibbonControlKind::Menu:
      out += L"<menu";
      Attribute(out, L"id", control.Id);
      CommonAttributes(out, control, inGroup);
      out += L'>';
      AppendChildren(out, control, false);
      out += L"</menu>";
      return;
    case TadxRibbonControlKind::SplitButton:
      // The markup gives a split button's label, picture and action to its
      // button part; its menu follows.
      out += L"<splitButton";
      Attribute(out, L"id", control.Id);
      SizeAttribute(out, control, inGroup);
      out += L"><button";
      Attribute(out, L"id", SplitButtonPartId(control));
      CommonAttributes(out, control, false);
      if (control.OnClick) Attribute(out, L"onAction", kRibbonOnAction);
      out += L"/>";
      AppendChildren(out, control, false);
      out += L"</splitButton>";
      return;
  }
}

TadxRibbonControl* Find(TadxRibbonControl& control, std::wstring_view id) {
  if (control.Id == id) return &control;
  if (control.Kind == TadxRibbonControlKind::SplitButton && SplitButtonPartId(control) == id) return &control;
  for (const auto& child : control.Controls())
    if (TadxRibbonControl* found = Find(*child, id)) return found;
  return nullptr;
}
}  // namespace

TadxRibbonControl::TadxRibbonControl(TadxRibbonControlKind kind, std::wstring id) : Kind(kind), Id(std::move(id)) {}

TadxRibbonControl& TadxRibbonControl::Add(TadxRibbonControlKind kind, std::wstring id) {
  FControls.push_back(std::make_unique<TadxRibbonControl>(kind, std::move(id)));
  return *FControls.back();
}

std::wstring RibbonXml(const TadxRibbonTabs& tabs, std::wstring_view ribbonId) {
  std::wstring body;
  for (const auto& tab : tabs)
    if (std::find(tab->Ribbons.begin(), tab->Ribbons.end(), ribbonId) != tab->Ribbons.end())
      AppendControl(body, *tab, false);
  if (body.empty()) return {};
  return std::wstring(L"<customUI xmlns=\"") + kCustomUiNamespace + L"\"><ribbon><tabs>" + body +
         L"</tabs></ribbon></customUI>";
}

TadxRibbonControl* FindRibbonControl(const TadxRibbonTabs& tabs, std::wstring_view id) {
  for (const auto& tab : tabs)
    if (TadxRibbonControl* found = Find(*tab, id)) return found;
  return nullptr;
}

std::wstring SplitButtonPartId(const TadxRibbonControl& splitButton) { return splitButton.Id + L"_Button"; }
