// The module's two kept dialogs: "Options" and "About".
#include "addin/AddInModule.h"
#include "addin/Settings.h"
#include "platform/forms/message_dialog.h"

// A kept dialog whose window went with the window that owned it (Outlook
// closed it while the dialog showed) is made anew, or it could never show
// again.
void TAddInModule::Configure() {
  if (ButtonCaption.empty()) ButtonCaption = "Pinvarro";
  if (!frmConfig || !frmConfig->Handle()) frmConfig = std::make_unique<TfrmConfig>(this);
  if (frmConfig->ShowModal() != mrOk) return;
  SaveConfigToFile();
  LoadConfigFromFile();
}

void TAddInModule::ShowAbout() {
  if (!FormAbout || !FormAbout->Handle()) FormAbout = std::make_unique<TFormAbout>(this);
  FormAbout->ShowModal();
}
