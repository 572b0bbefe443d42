#pragma once
// The about box: the product's name, a tagline, a picture, the version and
// a link that opens the product's web site. The "About" command creates it
// once and shows the same box every time.
#include <string>

#include "platform/forms/form.h"

class TAddInModule;

class TFormAbout : public TForm {
 public:
  explicit TFormAbout(TAddInModule* AAddIn);
  ~TFormAbout() override;

  TButton* Button1;
  TWinControl* LabelVersion;
  THTMLabel* LabelUrl;
  TWinControl* LabelTitle;
  TWinControl* Label1;
  TImage* Image1;

  // Completes the caption, the version and the link; once per box.
  void FormCreate(TWinControl& Sender);
  // Opens the web site, whichever anchor; the box stays open.
  void LabelUrlAnchorClick(TWinControl& Sender, const std::wstring& Anchor);

 private:
  TAddInModule* FAddIn;
};
