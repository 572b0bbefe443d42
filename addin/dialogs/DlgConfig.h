#pragma once
// The options dialog: whether noted e-mails receive the default category,
// which category that is (picked with Outlook's own category dialog, never
// typed), and the way back to the default configuration. It reads and
// writes the settings directly; the "Options" command shows it and, after
// OK, writes the configuration file.
#include "platform/forms/form.h"

class TAddInModule;

class TfrmConfig : public TForm {
 public:
  explicit TfrmConfig(TAddInModule* AAddIn);
  ~TfrmConfig() override;

  TButton* btnOK;
  TButton* btnCancel;
  TWinControl* Label6;
  // On PanelDefCat, which stays disabled: nobody types into it.
  TWinControl* EditDefaultCategory;
  TButton* btSelectCategory;
  TButton* btClearCategory;
  TCheckBox* cbUseCategoryDefault;
  TWinControl* LabelFiling;
  TWinControl* GroupBoxOptions;
  TWinControl* PanelDefCat;
  // Never visible: carries ButtonCaption through the dialog.
  TWinControl* MainButtonName;
  TButton* btnReset;

  // Each showing starts from the settings.
  void AtShow(TWinControl& Sender);
  void Initialize(TAddInModule* AAddIn);
  // Stores the input and closes with OK, unless the option is on without a
  // category: then a warning, and the dialog stays open.
  void OK(TWinControl& Sender);
  // Escape, whichever control has the focus, clicks Cancel.
  void FormKeyPress(TWinControl& Sender, wchar_t& Key);
  void cbUseCategoryDefaultClick(TWinControl& Sender);
  void Clear(TWinControl& Sender);
  // Outlook's category dialog on a temporary mail item that is never saved;
  // a failure of the dialog or of reading its choice is logged, not shown.
  void btSelectCategoryClick(TWinControl& Sender);
  // After the user's OK: the default configuration, written to the file at
  // once; the dialog then closes with Cancel, so that nothing writes twice.
  void btnResetClick(TWinControl& Sender);

 private:
  TAddInModule* FAddIn;
};
