#pragma once
// A module's ribbon description as data: the built-in tabs of Outlook it
// extends, its groups and controls. From it come the customUI markup that
// Outlook asks for, the control a ribbon callback names, and the size of
// that control's picture.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "platform/framework/office.h"

// The ribbons of Outlook's windows, by the ids Outlook asks GetCustomUI for.
inline constexpr wchar_t msrOutlookExplorer[] = L"Microsoft.Outlook.Explorer";
inline constexpr wchar_t msrOutlookMailRead[] = L"Microsoft.Outlook.Mail.Read";

// The callbacks the markup names; the add-in object answers them.
inline constexpr wchar_t kRibbonOnAction[] = L"OnAction";
inline constexpr wchar_t kRibbonGetImage[] = L"GetImage";

inline constexpr wchar_t kCustomUiNamespace[] = L"http://schemas.microsoft.com/office/2009/07/customui";

enum class TadxRibbonControlKind { Tab, Group, Button, Menu, SplitButton };
enum class TadxRibbonXControlSize { csRegular, csLarge };

class TadxRibbonControl;
using TadxRibbonOnClick = std::function<void(TadxRibbonControl* Sender, IRibbonControl* RibbonControl)>;
// Draws a control's picture into a square of `size` pixels.
using TadxGlyph = std::function<void(HDC dc, int size)>;

class TadxRibbonControl {
 public:
  TadxRibbonControl(TadxRibbonControlKind kind, std::wstring id);
  TadxRibbonControl(const TadxRibbonControl&) = delete;
  TadxRibbonControl& operator=(const TadxRibbonControl&) = delete;

  // Appends a child control and returns it.
  TadxRibbonControl& Add(TadxRibbonControlKind kind, std::wstring id);
  const std::vector<std::unique_ptr<TadxRibbonControl>>& Controls() const { return FControls; }
  // Large buttons get 32 x 32 pixels, every other control 16 x 16.
  int PictureSize() const { return Size == TadxRibbonXControlSize::csLarge ? 32 : 16; }

  const TadxRibbonControlKind Kind;
  const std::wstring Id;
  std::wstring Caption;
  std::wstring ScreenTip;
  TadxRibbonXControlSize Size = TadxRibbonXControlSize::csRegular;
  // No picture when empty.
  TadxGlyph Glyph;
  // No click when empty.
  TadxRibbonOnClick OnClick;
  // Tabs: Outlook's built-in tab that this one adds to, and the ribbons it
  // shows in.
  std::wstring IdMso;
  std::vector<std::wstring> Ribbons;
  // Groups: Outlook's group that this one follows.
  std::wstring InsertAfterIdMso;

 private:
  std::vector<std::unique_ptr<TadxRibbonControl>> FControls;
};

using TadxRibbonTabs = std::vector<std::unique_ptr<TadxRibbonControl>>;

// The customUI markup for the ribbon `ribbonId` with the tabs that show in
// it; empty when none does.
std::wstring RibbonXml(const TadxRibbonTabs& tabs, std::wstring_view ribbonId);
// The control that a callback with this id is about (a split button answers
// for its button part too); null when there is none.
TadxRibbonControl* FindRibbonControl(const TadxRibbonTabs& tabs, std::wstring_view id);
// The markup's id of a split button's button part.
std::wstring SplitButtonPartId(const TadxRibbonControl& splitButton);
