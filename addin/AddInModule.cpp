#include "addin/AddInModule.h"

#include <functional>

#include <shellapi.h>

#include "addin/RibbonPictures.h"
#include "addin/Settings.h"
#include "addin/WebAddresses.h"
#include "platform/base/registry.h"
#include "platform/base/text.h"

bool OutlookVersionChecked = false;
bool IsOutlook2003 = false;

namespace {
using Kind = TadxRibbonControlKind;
using Size = TadxRibbonXControlSize;

TadxRibbonControl& AddControl(TadxRibbonControl& parent, Kind kind, const wchar_t* id, const wchar_t* caption,
                              const wchar_t* screenTip, Size size, TadxGlyph glyph, TadxRibbonOnClick onClick) {
  TadxRibbonControl& control = parent.Add(kind, id);
  control.Caption = caption;
  control.ScreenTip = screenTip;
  control.Size = size;
  control.Glyph = std::move(glyph);
  control.OnClick = std::move(onClick);
  return control;
}

TadxRibbonControl& AddGroup(TadxRibbonControl& tab, const wchar_t* id, const wchar_t* screenTip) {
  TadxRibbonControl& group = tab.Add(Kind::Group, id);
  group.Caption = L"Pinvarro";
  group.ScreenTip = screenTip;
  group.InsertAfterIdMso = L"GroupMoveActions";
  return group;
}

// The default value of a key under the classes root, through the ANSI code
// page; empty when the key or the value is missing or unreadable. An odd
// Outlook registration must not cost the user the configuration read that
// follows at every start-up.
std::string ClassesRootText(const std::wstring& path) {
  try {
    const unique_hkey key = OpenRegKey(HKEY_CLASSES_ROOT, path, KEY_READ);
    if (!key) return {};
    return WideToAnsi(ReadRegString(key.get(), L"").value_or(L""));
  } catch (const ERegistryError&) {
    return {};
  }
}

// The shell's result is of no use: a page that does not open fails quietly.
void OpenWebPage(const wchar_t* address) { ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL); }
}  // namespace

TAddInModule::TAddInModule() {
  AddInName = L"Pinvarro";
  RegisterForAllUsers = true;
  OnAddInStartupComplete = std::bind_front(&TAddInModule::adxCOMAddInModuleAddInInitialize, this);
  const auto handler = [this](void (TAddInModule::*method)(TadxRibbonControl*, IRibbonControl*)) {
    return TadxRibbonOnClick(std::bind_front(method, this));
  };
  // Both groups open with the two note commands, each with its own Ids.
  const auto addNoteCommands = [&](TadxRibbonControl& group, const wchar_t* addId, const wchar_t* deleteId) {
    AddControl(group, Kind::Button, addId, L"Add/Edit Note", L"Add/Edit Note", Size::csLarge, DrawAddNotePicture,
               handler(&TAddInModule::adxRibbonTab1Controls0ControlsAddNoteClick));
    AddControl(group, Kind::Button, deleteId, L"Delete Note", L"Delete Note", Size::csRegular, DrawDeleteNotePicture,
               handler(&TAddInModule::adxRibbonTab1Controls0ControlsDeleteNoteClick));
  };

  adxRibbonTab1 = &AddRibbonTab(L"adxRibbonTab845D1330075B48589BA928A285B3331C");
  adxRibbonTab1->Caption = L"Pinvarro";
  adxRibbonTab1->IdMso = L"TabMail";
  adxRibbonTab1->Ribbons = {msrOutlookExplorer};
  TadxRibbonControl& group1 = AddGroup(*adxRibbonTab1, L"adxRibbonGroup289EA8C74D7B41F4852C83B1E6581B90", L"Pinvarro");
  addNoteCommands(group1, L"adxRibbonButton0AAF1E1EE2914AB3B9E164A472F0AFD1",
                  L"adxRibbonButtonE20367094D1B49C0AC286C36AB35E812");
  TadxRibbonControl& configure = AddControl(group1, Kind::Menu, L"adxRibbonMenuA81CBB86F7514D68A87D7DD9A1BC6C40",
                                            L"Configure", L"", Size::csRegular, DrawConfigurePicture, nullptr);
  AddControl(configure, Kind::Button, L"adxRibbonButtonBC76BA3E609C40D6A12B37CB2C06BB67", L"Options", L"",
             Size::csRegular, DrawOptionsPicture,
             handler(&TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls0Click));
  TadxRibbonControl& tellFriends =
      AddControl(configure, Kind::SplitButton, L"adxRibbonSplitButton52100BAAFDB84F32BAE63B4854582375",
                 L"Tell your Friends", L"", Size::csRegular, DrawTellFriendsPicture, nullptr);
  TadxRibbonControl& promote = AddControl(tellFriends, Kind::Menu, L"adxRibbonMenu82F0262BD8324416B5608AD56B5ABC2B",
                                          L"adxRibbonMenu2", L"", Size::csRegular, nullptr, nullptr);
  AddControl(promote, Kind::Button, L"adxRibbonButtonC61FA67445154DD7A936199CE7979886", L"On Facebook", L"",
             Size::csRegular, DrawFacebookPicture, handler(&TAddInModule::KVZRibbonPromoteFB));
  AddControl(promote, Kind::Button, L"adxRibbonButton13E67B4F410F40DA93F71B6D7E64AF98", L"On Twitter", L"",
             Size::csRegular, DrawTwitterPicture, handler(&TAddInModule::KVZRibbonPromoteTW));
  AddControl(promote, Kind::Button, L"adxRibbonButton8A3A685C1E0247E5A6B1CDDF9FCD474E", L"On LinkedIn", L"",
             Size::csRegular, DrawLinkedInPicture, handler(&TAddInModule::KVZRibbonPromoteLinkedIn));
  AddControl(configure, Kind::Button, L"adxRibbonButtonD8D1FCD660604AE9ADDB92812C1374CE", L"Help", L"",
             Size::csRegular, DrawHelpPicture,
             handler(&TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls3Click));
  AddControl(configure, Kind::Button, L"adxRibbonButton4D44F4534AE44C5E831AAA1481D7F637", L"About", L"",
             Size::csRegular, DrawAboutPicture,
             handler(&TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls4Click));

  adxRibbonTab2 = &AddRibbonTab(L"adxRibbonTab6DDBC57DF81B4133B6E57A2D12103C25");
  adxRibbonTab2->Caption = L"Pinvarro";
  adxRibbonTab2->IdMso = L"TabReadMessage";
  adxRibbonTab2->Ribbons = {msrOutlookMailRead};
  TadxRibbonControl& group2 = AddGroup(*adxRibbonTab2, L"adxRibbonGroupD2F14136DD984F2A85EC080B346EEC04", L"");
  addNoteCommands(group2, L"adxRibbonButtonE04E1888C4F54D9892328B1D2FFF5B7F",
                  L"adxRibbonButton58C284D73C064F5B8FB2ED3923E2A7F1");
}

// Out of line, so that the module can own objects of types it only declares
// ahead.
TAddInModule::~TAddInModule() = default;

void TAddInModule::adxCOMAddInModuleAddInInitialize(TadxCOMAddInModule*) {
  if (ButtonCaption.empty()) ButtonCaption = "Pinvarro";
  PlaceButtonBar();
}

void TAddInModule::PlaceButtonBar() {
  if (!OutlookVersionChecked) {
    const std::string classId = ClassesRootText(L"Outlook.Application\\CLSID");
    const std::string serverPath =
        classId.empty() ? std::string() : ClassesRootText(L"CLSID\\" + AnsiToWide(classId) + L"\\LocalServer32");
    IsOutlook2003 = UpperCase(serverPath).find("OFFICE11") != std::string::npos;
    OutlookVersionChecked = true;
  }
  LoadConfigFromFile();
  SaveConfigToFile();
}

void TAddInModule::Help() { OpenWebPage(kSupportPage); }

void TAddInModule::adxRibbonTab1Controls0ControlsAddNoteClick(TadxRibbonControl*, IRibbonControl*) { AddNoteToItem(); }

void TAddInModule::adxRibbonTab1Controls0ControlsDeleteNoteClick(TadxRibbonControl*, IRibbonControl*) {
  DeleteNote();
}

void TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls0Click(TadxRibbonControl*, IRibbonControl*) {
  Configure();
}

void TAddInModule::KVZRibbonPromoteFB(TadxRibbonControl*, IRibbonControl*) { OpenWebPage(kPromoteOnFacebookPage); }

void TAddInModule::KVZRibbonPromoteTW(TadxRibbonControl*, IRibbonControl*) { OpenWebPage(kPromoteOnTwitterPage); }

void TAddInModule::KVZRibbonPromoteLinkedIn(TadxRibbonControl*, IRibbonControl*) {
  OpenWebPage(kPromoteOnLinkedInPage);
}

void TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls3Click(TadxRibbonControl*, IRibbonControl*) {
  Help();
}

void TAddInModule::adxRibbonTab1Controls0Controls0Controls0Controls4Click(TadxRibbonControl*, IRibbonControl*) {
  ShowAbout();
}
