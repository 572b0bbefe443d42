// The module's two kept dialogs: "Options" and "About".
#include "addin/AddInModule.h"
#include "addin/Settings.h"
#include "platform/forms/message_dialog.h"

void TAddInModule::Configure() {
  if (ButtonCaption.empty()) ButtonCaption = "Pinvarro";
  if (!frmConfig) frmConfig = std::make_unique<TfrmConfig>(this);
  if (frmConfig->ShowModal() != mrOk) return;
  SaveConfigToFile();
  LoadConfigFromFile();
}

void TAddInModule::ShowAbout() {
  if (!FormAbout) FormAbout = std::make_unique<TFormAbout>(this);
  FormAbout->ShowModal();
}
