#pragma once
// The add-in's module, one per connection to Outlook: the ribbon groups on
// Outlook's mail tab and message-reading tab, the start-up step (caption
// default, Outlook version detection, configuration read and write-back)
// and the commands behind the ribbon's controls.
#include <memory>

#include "addin/dialogs/DlgAbout.h"
#include "addin/dialogs/DlgConfig.h"
#include "platform/framework/addin_module.h"
#include "platform/base/text.h"
#include "platform/base/xml.h"

// The Outlook version detection has run to its end in this process.
extern bool OutlookVersionChecked;
// The detected Outlook is Outlook 2003: the server path registered for
// Outlook.Application holds "Office11".
extern bool IsOutlook2003;
// Add/Edit Note has made its one attempt in this process to register the
// default category with Outlook, whatever came of it.
extern bool CategoriesRegistered;

class TAddInModule : public TadxCOMAddInModule {
 public:
  TAddInModule();
  ~TAddInModule() override;

  // Outlook's main window (TabMail) and message-reading window
  // (TabReadMessage); the module owns both through its base.
  TadxRibbonControl* adxRibbonTab1;
  TadxRibbonControl* adxRibbonTab2;

  // The options dialog and the about box, each made on its first use and
  // shown again on every later one. They go with the module: a module of a
  // later connection makes its own.
  std::unique_ptr<TfrmConfig> frmConfig;
  std::unique_ptr<TFormAbout> FormAbout;

  void adxCOMAddInModuleAddInInitialize(TadxCOMAddInModule* Sender);
  void PlaceButtonBar();

  // Commands.
  void AddNoteToItem();
  void DeleteNote();
  void Configure();
  void ShowAbout();
  void Help();

  // The configuration file (ConfigFile.cpp). Their whole state is the
  // settings and the file; every failure but ResetConfigFile's reaches the
  // caller.
  void SaveConfigToFile();
  void LoadConfigFromFile();
  void ResetConfigFile();

  // Click handlers; each runs one command.
  void adxRibbonTab1Controls0ControlsAddNoteClick(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void adxRibbonTab1Controls0ControlsDeleteNoteClick(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void adxRibbonTab1Controls0Controls0Controls0Controls0Click(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void KVZRibbonPromoteFB(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void KVZRibbonPromoteTW(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void KVZRibbonPromoteLinkedIn(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void adxRibbonTab1Controls0Controls0Controls0Controls3Click(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);
  void adxRibbonTab1Controls0Controls0Controls0Controls4Click(TadxRibbonControl* Sender, IRibbonControl* RibbonControl);

 private:
  // The editor's lines while Add/Edit Note runs; no list between commands.
  std::unique_ptr<TStringList> NoteContentStrings;
  // The configuration file's documents; start-up reads one and writes one.
  TXmlDocumentFactory FXmlDocuments;
};
