#pragma once
// A form's description as data: the form's own properties and a table of its
// controls, in pixels at 96 DPI. TForm builds the windows from it and scales
// them to the DPI of the form's window. Handlers are bound by naming a method
// of the form's class: Handler<&TMyForm::BtnClick>.
#include <span>

#include <windows.h>

#include "platform/controls.h"

class TForm;

namespace form_detail {
template <class>
struct MethodClass;
template <class C, class F>
struct MethodClass<F C::*> {
  using type = C;
};
}  // namespace form_detail

// Calls Method on the form, which is of Method's class: a form is only ever
// built from its own class's description.
template <auto Method, class... Args>
void Handler(TForm& form, Args... args) {
  using Form = typename form_detail::MethodClass<decltype(Method)>::type;
  (static_cast<Form&>(form).*Method)(args...);
}

enum class TControlKind { Button, Memo, Edit, CheckBox, Label, GroupBox };

// Which edges of the form's client area a control keeps its distance to when
// the form is resized; left and right (top and bottom) together stretch it.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

struct TDesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct TControlDescription {
  TControlKind kind;
  const wchar_t* name;
  const wchar_t* caption = L"";
  TDesignRect bounds;
  // Window styles beyond those of the kind (WS_VSCROLL for a memo's bar).
  DWORD style = 0;
  unsigned anchors = akLeft | akTop;
  // Position in the Tab key's cycle; -1 keeps the control out of it.
  int tabOrder = -1;
  // Buttons: the form's modal result after a click (0: none); Enter presses
  // the default button, Escape the cancel button.
  int modalResult = 0;
  bool isDefault = false;
  bool isCancel = false;
  TNotifyEvent onClick = nullptr;
};

enum class TBorderStyle {
  Sizeable,  // title bar, system menu, minimise and maximise, resizable frame
  Dialog,    // title bar with the close box only, fixed frame
};

enum class TFormPosition {
  Designed,      // left and top of the description, in screen pixels
  ScreenCenter,  // centred on the screen's work area at each showing
};

struct TFontDescription {
  const wchar_t* name;
  int height;  // character height in pixels at 96 DPI
};

struct TFormDescription {
  const wchar_t* caption;
  int clientWidth;
  int clientHeight;
  TFormPosition position = TFormPosition::Designed;
  int left = 0;
  int top = 0;
  TBorderStyle border = TBorderStyle::Sizeable;
  TColor color = clBtnFace;
  TFontDescription font = {L"MS Sans Serif", 11};
  // Icon resource of this module for the title bar; 0 for none.
  int icon = 0;
  // The form's key-press handler sees each character typed into any of its
  // controls before the control does.
  bool keyPreview = false;
  TKeyPressEvent onKeyPress = nullptr;
  TNotifyEvent onShow = nullptr;
  std::span<const TControlDescription> controls;
};
