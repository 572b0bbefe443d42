#pragma once
// One user's session with the add-in in the stand-in Outlook: Outlook
// creates the registered add-in through COM and connects it as at its own
// start, the user selects a mail and uses every command on the ribbon, and
// Outlook closes. Each window a command opens is answered as the user would,
// through the UI driver; the transcript tells what the user sees and what
// the commands leave on the mail, and every outcome is checked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outlook/StandInOutlook.h"
#include "platform/base/com.h"
#include "platform/base/text.h"
#include "platform/framework/office.h"
#include "tests/support/ui_driver.h"

class UserSession {
 public:
  // Gets the windows worth a picture ("note-editor", "options", "about",
  // "delete-note"), each while it shows what the user acted on and before
  // it is answered.
  using PictureTaker = std::function<void(const wchar_t* name, HWND window)>;

  UserSession(standin::StandInOutlook& outlook, PictureTaker takePicture);

  // The add-in created by its ProgID and connected in start-up mode, then
  // told that Outlook's start is complete; its ribbons and the configuration
  // file it wrote. False when Outlook could not have it.
  bool Start();
  void SelectMail();
  // The first note, typed into the editor.
  void AddNote();
  // The mail as the commands left it, read from the stand-in's world.
  void ShowMail();
  // Add/Edit Note again: the stored note as the editor shows it; Cancel.
  void ReopenNote();
  void ChangeOptions();
  void ShowAbout();
  void DeleteNote();
  // Outlook closes: the add-in is disconnected and released.
  void Close();

 private:
  // Clicks the button with this label on the main window's ribbon, as
  // Outlook does; the handlers answer the windows the click opens, in order.
  void Click(const wchar_t* label, std::vector<UiDriver::Handler> windows);
  void ShowConfigFile();
  void Picture(const wchar_t* name, HWND window) const;
  // The note as the add-in stores it: the typed lines, the first with the
  // add-in's marker.
  TStringList StoredNote() const;

  standin::StandInOutlook& outlook_;
  PictureTaker takePicture_;
  ComPtr<IDTExtensibility2> addIn_;
  std::wstring explorerMarkup_;
  std::shared_ptr<standin::Store> store_;
  std::shared_ptr<standin::Item> mail_;
  // The memo's text when the user clicked OK.
  std::wstring note_;
};
