#pragma once
// The add-in's ribbons as Outlook reads them: the customUI markup that
// GetCustomUI gives for a ribbon, laid out to be read, and the buttons in it.
#include <optional>
#include <string>

#include "platform/framework/office.h"

// The markup for the ribbon; raises EOleError when the add-in gives none.
std::wstring RibbonMarkup(IRibbonExtensibility* ribbon, const wchar_t* ribbonId);
// One tag a line, nested elements indented by two blanks; LF between lines.
std::wstring IndentedMarkup(const std::wstring& markup);

// What Outlook needs to click a control: its id and its callback's name.
struct RibbonButton {
  std::wstring id;
  std::wstring onAction;
};
// The control labelled `label` that has an onAction callback; nothing when
// the markup has none.
std::optional<RibbonButton> FindRibbonButton(const std::wstring& markup, const std::wstring& label);
