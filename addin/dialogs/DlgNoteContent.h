#pragma once
// The note editor: the modal dialog in which the user reads and writes the
// note of one e-mail message. Add/Edit Note creates one per run, appends the
// existing notes to EditNoteMemo, lays it out, shows it and, after OK, reads
// the memo's lines back.
#include "platform/forms/form.h"

class TAddInModule;

class TFrmNoteContent : public TForm {
 public:
  explicit TFrmNoteContent(TAddInModule* AAddIn);
  ~TFrmNoteContent() override;

  TMemo* EditNoteMemo;
  TButton* BtnOK;
  TButton* BtnCancel;
  TButton* BtnTimeStamp;

  // Inserts the current date and time at the caret, in the caret's
  // displayed line, and leaves the caret after it.
  void BtnTimeStampClick(TWinControl& Sender);
  // Escape, whichever control has the focus, closes the editor with Cancel.
  void FormKeyPress(TWinControl& Sender, wchar_t& Key);
  void FormShow(TWinControl& Sender);

  // The size Add/Edit Note gives the editor before showing it: the form 91
  // design pixels lower, the memo down to 93 above the form's bottom edge,
  // the buttons 14 below the memo.
  void ApplyFinalLayout();

 private:
  TAddInModule* FAddIn;
};
