#pragma once
// What the stand-in Outlook leaves to these tests of its side of a
// connection: its ribbon's controls found by their labels, the pictures its
// ribbon receives, and the browser that the shell starts for a web address.
#include <optional>
#include <string>

#include "outlook/RibbonCallback.h"
#include "platform/base/com.h"

// Outlook's calls of ribbon callbacks come from the stand-in.
using standin::InvokeRibbonCallback;

// The id of the control with this label in the markup that the add-in's
// GetCustomUI gives for the ribbon (msrOutlookExplorer, msrOutlookMailRead);
// empty when the ribbon has no such control.
std::wstring RibbonControlId(IUnknown* addin, const wchar_t* ribbon, const std::wstring& label);
// Clicks that control as Outlook's ribbon does: InvokeRibbonCallback with
// "OnAction". E_INVALIDARG when there is no such control.
HRESULT ClickRibbonControl(IUnknown* addin, const wchar_t* ribbon, const std::wstring& label);
// The pixel size of a picture that GetImage returned; 0 when it is none.
int PictureWidth(const Variant& picture);

// Points the https protocol at the url_recorder program for the object's
// lifetime, so that the shell's "open" of a web address is seen.
class BrowserRecorder {
 public:
  BrowserRecorder();
  ~BrowserRecorder();
  BrowserRecorder(const BrowserRecorder&) = delete;
  BrowserRecorder& operator=(const BrowserRecorder&) = delete;

  // The addresses opened so far, one a line (in no particular order), after waiting up to the
  // timeout for at least `count` of them.
  std::string WaitForAddresses(int count, DWORD timeoutMs = 20000);

 private:
  std::optional<std::wstring> previousCommand_;
};
