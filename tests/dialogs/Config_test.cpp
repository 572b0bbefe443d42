// The options dialog as the user meets it: a real window driven through its
// modal loop, with a module connected to the stand-in Outlook, the settings
// it reads and writes, its log line and its configuration file.
#include "addin/dialogs/DlgConfig.h"

#include <functional>
#include <regex>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/Settings.h"
#include "platform/forms/application.h"
#include "platform/base/files.h"
#include "platform/forms/message_dialog.h"
#include "platform/base/text.h"
#include "tests/dialogs/locale_format_guard.h"
#include "tests/dialogs/show_modal.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/file_block.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

const std::wstring kWarning =
    L"To add a Category, please specify a Category.\r\nClick the Select button to select this category.";
const std::wstring kResetQuestion = L"Do you want to reset the configuration to default?";

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What the user sees of the category controls.
struct CategoryControls {
  bool checked;
  std::wstring edit;
  bool editEnabled;
  bool selectEnabled;
};

CategoryControls Read(const TfrmConfig& dialog) {
  return {dialog.cbUseCategoryDefault->Checked(), dialog.EditDefaultCategory->Text(),
          dialog.EditDefaultCategory->Enabled(), dialog.btSelectCategory->Enabled()};
}

void ExpectControls(const CategoryControls& expected, const CategoryControls& actual) {
  EXPECT_EQ(expected.checked, actual.checked) << "check box";
  EXPECT_EQ(expected.edit, actual.edit) << "edit";
  EXPECT_EQ(expected.editEnabled, actual.editEnabled) << "edit enabled";
  EXPECT_EQ(expected.selectEnabled, actual.selectEnabled) << "Select enabled";
}

// A click on the check box, as the mouse gives it.
void ClickBox(const TfrmConfig& dialog) { SendMessageW(dialog.cbUseCategoryDefault->Handle(), BM_CLICK, 0, 0); }

std::string LogFile() { return DataFolder() + "\\PinvarroLogFile.txt"; }
std::string ConfigFile() { return DataFolder() + "\\Pinvarro.xml"; }

class OptionsDialog : public StandInTest {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    SetSettings("Pinvarro", "[Pinvarro]", true);
    module_.ConnectHost(app_);
  }
  void TearDown() override { RemoveTree(DataFolder()); }

  static void SetSettings(const std::string& caption, const std::string& category, bool use) {
    ButtonCaption = caption;
    DefaultCategory = category;
    UseCategoryDefault = use;
  }

  TAddInModule module_;
  TfrmConfig dialog_{&module_};
};

TEST_F(OptionsDialog, EachShowingStartsFromTheSettings) {
  const struct {
    const char* what;
    bool use;
    const char* category;
    CategoryControls shown;
  } cases[] = {
      {"the defaults", true, "[Pinvarro]", {true, L"[Pinvarro]", true, true}},
      {"the option off keeps its category in sight, greyed", false, "[Pinvarro]", {false, L"[Pinvarro]", false, false}},
      {"the option on without a category", true, "", {true, L"", true, true}},
      {"the option off without a category", false, "", {false, L"", false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings("Caption", c.category, c.use);
    TfrmConfig dialog(&module_);
    CategoryControls shown{};
    bool okFocused = false, clearEnabled = false, panelEnabled = true, captionHidden = false;
    std::wstring caption;
    EXPECT_EQ(mrCancel, ShowWith(dialog, [&](HWND window) {
                shown = Read(dialog);
                okFocused = dialog.btnOK->Focused();
                clearEnabled = dialog.btClearCategory->Enabled();
                panelEnabled = dialog.PanelDefCat->Enabled();
                captionHidden = !dialog.MainButtonName->Visible();
                caption = dialog.MainButtonName->Text();
                ClickButton(window, L"Cancel");
              }));
    ExpectControls(c.shown, shown);
    EXPECT_TRUE(okFocused) << "the first focus is on OK";
    EXPECT_TRUE(clearEnabled);
    EXPECT_FALSE(panelEnabled) << "nobody types a category";
    EXPECT_TRUE(captionHidden);
    EXPECT_EQ(L"Caption", caption);
  }
}

TEST_F(OptionsDialog, TabVisitsTheControlsInTheDesignedOrder) {
  const struct {
    bool use;
    std::vector<std::wstring> cycle;
  } cases[] = {
      {true, {L"btnCancel", L"cbUseCategoryDefault", L"btSelectCategory", L"btClearCategory", L"btnReset", L"btnOK"}},
      {false, {L"btnCancel", L"cbUseCategoryDefault", L"btClearCategory", L"btnReset", L"btnOK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.use ? "option on" : "option off: Select is disabled");
    UseCategoryDefault = c.use;
    TfrmConfig dialog(&module_);
    std::vector<std::wstring> cycle;
    ShowWith(dialog, [&](HWND window) {
      for (size_t i = 0; i < c.cycle.size(); ++i) {
        PressKey(GetFocus(), VK_TAB);
        ProcessMessages();
        std::wstring focused = L"?";
        const std::vector<const TWinControl*> controls = {dialog.btnOK,
                                                          dialog.btnCancel,
                                                          dialog.cbUseCategoryDefault,
                                                          dialog.EditDefaultCategory,
                                                          dialog.btSelectCategory,
                                                          dialog.btClearCategory,
                                                          dialog.MainButtonName,
                                                          dialog.btnReset};
        for (const TWinControl* control : controls)
          if (control->Focused()) focused = control->Name();
        cycle.push_back(focused);
      }
      ClickButton(window, L"Cancel");
    });
    EXPECT_EQ(c.cycle, cycle);
  }
}

TEST_F(OptionsDialog, OkStoresTheInputAndCloses) {
  const struct {
    const char* what;
    std::string caption;
    bool use;
    const char* category;
    std::function<void(TfrmConfig&, HWND)> close;
    std::string storedCaption;
    bool storedUse;
    const char* storedCategory;
  } cases[] = {
      {"the option on", "Mine", true, "[Work]", [](TfrmConfig&, HWND w) { ClickButton(w, L"OK"); }, "Mine", true,
       "[Work]"},
      {"the option off empties the category", "Mine", false, "[Work]",
       [](TfrmConfig&, HWND w) { ClickButton(w, L"OK"); }, "Mine", false, ""},
      {"unchecking the box, then OK", "Mine", true, "[Work]",
       [](TfrmConfig& d, HWND w) {
         ClickBox(d);
         ClickButton(w, L"OK");
       },
       "Mine", false, ""},
      {"an empty caption becomes the product's name", "", true, "[Work]",
       [](TfrmConfig&, HWND w) { ClickButton(w, L"OK"); }, "Pinvarro", true, "[Work]"},
      {"Enter presses OK", "Mine", true, "[Work]",
       [](TfrmConfig& d, HWND) {
         PressKey(d.cbUseCategoryDefault->Handle(), VK_RETURN);
         ProcessMessages();
       },
       "Mine", true, "[Work]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings(c.caption, c.category, c.use);
    std::wstring editAtClose;
    EXPECT_EQ(mrOk, ShowWith(dialog_, [&](HWND window) {
                c.close(dialog_, window);
                editAtClose = dialog_.EditDefaultCategory->Text();
              }));
    EXPECT_EQ(c.storedCaption, ButtonCaption);
    EXPECT_EQ(c.storedUse, UseCategoryDefault);
    EXPECT_EQ(c.storedCategory, DefaultCategory);
    EXPECT_EQ(AnsiToWide(c.storedCategory), editAtClose);
  }
  EXPECT_FALSE(FileExists(ConfigFile())) << "the dialog itself writes no file";
}

TEST_F(OptionsDialog, TheOptionOnWithoutACategoryWarnsAndKeepsTheDialogOpen) {
  const struct {
    const char* what;
    bool use;
    const char* category;
    std::function<void(TfrmConfig&, HWND)> act;
  } cases[] = {
      {"checking the box of an option that was off", false, "", [](TfrmConfig& d, HWND) { ClickBox(d); }},
      {"Clear with the option on", true, "[Work]", [](TfrmConfig&, HWND w) { ClickButton(w, L"Clear"); }},
      {"unchecking and checking again", true, "[Work]",
       [](TfrmConfig& d, HWND) {
         ClickBox(d);
         ClickBox(d);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings("Pinvarro", c.category, c.use);
    std::wstring title;
    std::vector<std::wstring> texts, buttons;
    int resultAfterWarning = -1;
    bool stillShowing = false, selectFocused = false;
    CategoryControls afterAct{};
    EXPECT_EQ(mrCancel, ShowWith(
                            dialog_,
                            [&](HWND window) {
                              c.act(dialog_, window);
                              afterAct = Read(dialog_);
                              ClickButton(window, L"OK");
                              resultAfterWarning = dialog_.ModalResult();
                              stillShowing = IsWindowVisible(window);
                              selectFocused = dialog_.btSelectCategory->Focused();
                              ClickButton(window, L"Cancel");
                            },
                            [&](HWND box) {
                              title = WindowText(box);
                              texts = StaticTexts(box);
                              buttons = ButtonCaptions(box);
                              ClickButton(box, L"OK");
                            }));
    ExpectControls({true, L"", true, true}, afterAct);
    EXPECT_EQ(L"Warning", title);
    EXPECT_TRUE(Contains(texts, kWarning)) << "the two lines";
    EXPECT_EQ(std::vector<std::wstring>{L"OK"}, buttons);
    EXPECT_EQ(mrNone, resultAfterWarning);
    EXPECT_TRUE(stillShowing);
    EXPECT_TRUE(selectFocused) << "the focus goes to Select";
    EXPECT_EQ(c.use, UseCategoryDefault) << "the settings keep their values";
    EXPECT_EQ(c.category, DefaultCategory);
  }
}

TEST_F(OptionsDialog, UncheckingEmptiesTheEditAndCheckingAgainLeavesItEmpty) {
  CategoryControls unchecked{}, checkedAgain{};
  ShowWith(dialog_, [&](HWND window) {
    ClickBox(dialog_);
    unchecked = Read(dialog_);
    ClickBox(dialog_);
    checkedAgain = Read(dialog_);
    ClickButton(window, L"Cancel");
  });
  ExpectControls({false, L"", false, false}, unchecked);
  ExpectControls({true, L"", true, true}, checkedAgain);
}

TEST_F(OptionsDialog, EscapeCancelAndTheCloseBoxStoreNothing) {
  const struct {
    const char* what;
    std::function<void(TfrmConfig&, HWND)> close;
  } cases[] = {
      {"Cancel", [](TfrmConfig&, HWND w) { ClickButton(w, L"Cancel"); }},
      {"Escape on OK", [](TfrmConfig& d, HWND) { PressKey(d.btnOK->Handle(), VK_ESCAPE); }},
      {"Escape on the check box", [](TfrmConfig& d, HWND) { PressKey(d.cbUseCategoryDefault->Handle(), VK_ESCAPE); }},
      {"Escape on Clear", [](TfrmConfig& d, HWND) { PressKey(d.btClearCategory->Handle(), VK_ESCAPE); }},
      {"the close box", [](TfrmConfig&, HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings("Pinvarro", "[Pinvarro]", true);
    EXPECT_EQ(mrCancel, ShowWith(dialog_, [&](HWND window) {
                ClickButton(window, L"Clear");
                ClickBox(dialog_);
                c.close(dialog_, window);
              }));
    EXPECT_EQ("Pinvarro", ButtonCaption);
    EXPECT_TRUE(UseCategoryDefault);
    EXPECT_EQ("[Pinvarro]", DefaultCategory);
    CategoryControls next{};
    ShowWith(dialog_, [&](HWND window) {
      next = Read(dialog_);
      ClickButton(window, L"Cancel");
    });
    ExpectControls({true, L"[Pinvarro]", true, true}, next);
  }
  EXPECT_FALSE(FileExists(ConfigFile()));
}

TEST_F(OptionsDialog, SelectShowsOutlooksCategoryDialogOnAMailThatIsNeverSaved) {
  const long references = outlook_.OutsideReferences();
  std::wstring shownToUser;
  outlook_.ScriptCategoriesDialog([&](const std::wstring& shown) {
    shownToUser = shown;
    return L"Red Category, [Pinvarro], Work";
  });
  outlook_.ClearCalls();
  std::wstring edit;
  std::string storedMeanwhile;
  EXPECT_EQ(mrOk, ShowWith(dialog_, [&](HWND window) {
              ClickButton(window, L"Select");
              edit = dialog_.EditDefaultCategory->Text();
              storedMeanwhile = DefaultCategory;
              ClickButton(window, L"OK");
            }));
  EXPECT_EQ(L"[Pinvarro]", shownToUser) << "the mail carries the edit's text when the dialog opens";
  EXPECT_EQ(L"Red Category, [Pinvarro], Work", edit);
  EXPECT_EQ("[Pinvarro]", storedMeanwhile) << "the settings change at OK";
  EXPECT_EQ("Red Category, [Pinvarro], Work", DefaultCategory);

  EXPECT_EQ(
      (std::vector<std::wstring>{L"Application.GetNamespace", L"NameSpace.Application", L"Application.CreateItem",
                                 L"MailItem.Categories", L"MailItem.ShowCategoriesDialog", L"MailItem.Categories"}),
      outlook_.CallNames());
  const auto& calls = outlook_.Calls();
  ASSERT_EQ(6u, calls.size());
  EXPECT_EQ(L"MAPI", calls[0].args.at(0).AsString());
  EXPECT_EQ(0, calls[2].args.at(0).AsInt()) << "olMailItem";
  EXPECT_EQ(standin::Access::Put, calls[3].access);
  EXPECT_EQ(standin::Access::Get, calls[5].access);
  ASSERT_EQ(1u, outlook_.CreatedItems().size());
  EXPECT_EQ(standin::ItemKind::Mail, outlook_.CreatedItems()[0]->kind);
  EXPECT_EQ(0, outlook_.CreatedItems()[0]->saveCount) << "never saved";
  EXPECT_EQ(references, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  EXPECT_FALSE(FileExists(LogFile()));
}

TEST_F(OptionsDialog, WhatOutlooksCategoryDialogReturnsReachesTheEditThroughTheAnsiCodePage) {
  ASSERT_EQ(1252u, GetACP()) << "the rows below are written for Western European Windows";
  const struct {
    const char* what;
    std::wstring chosen;
    std::wstring edit;
  } cases[] = {
      {"nothing chosen", L"", L""},
      {"Cyrillic and Chinese become question marks", L"\u041A\u0430\u0442, \u6F22\u5B57, Work", L"???, ??, Work"},
      {"Latin-1 letters stay", L"Caf\u00E9, \u00DCbersicht", L"Caf\u00E9, \u00DCbersicht"},
      {"markup and quotes", L"A & B <c> \"d\" 'e'", L"A & B <c> \"d\" 'e'"},
      {"blanks around names", L"  spaced  ,  out ", L"  spaced  ,  out "},
      {"control characters", L"tab\there\x01", L"tab\there\x01"},
      {"digits and signs", L"-1, +42, 1e309, 0x7FFFFFFF", L"-1, +42, 1e309, 0x7FFFFFFF"},
      {"device names and paths", L"CON, ..\\..\\x, C:\\NUL", L"CON, ..\\..\\x, C:\\NUL"},
      {"a link", L"https://example.com/?a=1&b=2", L"https://example.com/?a=1&b=2"},
      {"a very long name", std::wstring(100000, L'x'), std::wstring(100000, L'x')},
      {"an embedded zero ends the text", std::wstring(L"before\0after", 12), L"before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings("Pinvarro", "[Pinvarro]", true);
    outlook_.ScriptCategoriesDialog([&](const std::wstring&) { return c.chosen; });
    std::wstring edit;
    ShowWith(dialog_, [&](HWND window) {
      ClickButton(window, L"Select");
      edit = dialog_.EditDefaultCategory->Text();
      if (!edit.empty()) ClickButton(window, L"OK");
      if (dialog_.ModalResult() == mrNone) ClickButton(window, L"Cancel");
    });
    EXPECT_EQ(c.edit, edit);
    if (!c.edit.empty()) {
      EXPECT_EQ(WideToAnsi(c.edit), DefaultCategory) << "stored as shown";
    }
  }
  EXPECT_FALSE(FileExists(LogFile()));
}

TEST_F(OptionsDialog, APickerThatFailsIsLoggedAndShowsNothing) {
  // A short date and a long time that the log line shows unmistakably.
  LocaleFormatGuard date(LOCALE_SSHORTDATE, L"yyyy/MM/dd");
  LocaleFormatGuard time(LOCALE_STIMEFORMAT, L"HH.mm.ss");
  const std::regex line(R"(\d{4}/\d{2}/\d{2} \d{2}\.\d{2}\.\d{2} - Exception in btSelectCategoryClick\r\n)");
  const struct {
    const char* what;
    const wchar_t* member;
    int at;
  } cases[] = {
      {"Outlook's dialog fails", L"ShowCategoriesDialog", 0},
      {"reading the choice back fails", L"Categories", 2},
  };
  const long references = outlook_.OutsideReferences();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteFileA(LogFile().c_str());
    outlook_.ClearFaults();
    outlook_.FailMember(L"MailItem", c.member, L"Outlook is busy.", c.at);
    outlook_.ScriptCategoriesDialog([](const std::wstring&) { return L"Chosen"; });
    std::wstring edit;
    // A box would be a window that nobody expects: the driver fails the test.
    EXPECT_EQ(mrCancel, ShowWith(dialog_, [&](HWND window) {
                ClickButton(window, L"Select");
                edit = dialog_.EditDefaultCategory->Text();
                ClickButton(window, L"Cancel");
              }));
    EXPECT_EQ(L"[Pinvarro]", edit) << "the edit keeps its text";
    ASSERT_TRUE(FileExists(LogFile()));
    const std::string log = ReadFileBytes(LogFile());
    EXPECT_TRUE(std::regex_match(log, line)) << log;
    EXPECT_EQ(std::string::npos, log.find("busy")) << "the message itself is not logged";
    EXPECT_EQ(0, outlook_.CreatedItems().back()->saveCount);
    EXPECT_EQ(references, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  }
}

TEST_F(OptionsDialog, AFailureBeforeThePickerOpensIsShownAndTheDialogStaysOpen) {
  const struct {
    const wchar_t* object;
    const wchar_t* member;
    int at;
  } cases[] = {
      {L"Application", L"GetNamespace", 0},
      {L"NameSpace", L"Application", 0},
      {L"Application", L"CreateItem", 0},
      {L"MailItem", L"Categories", 1},
  };
  const long references = outlook_.OutsideReferences();
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(std::wstring(c.object) + L"." + c.member));
    outlook_.ClearFaults();
    outlook_.ClearCalls();
    outlook_.FailMember(c.object, c.member, L"Outlook refused.", c.at);
    std::wstring title, edit;
    std::vector<std::wstring> texts;
    bool stillShowing = false;
    EXPECT_EQ(mrCancel, ShowWith(
                            dialog_,
                            [&](HWND window) {
                              ClickButton(window, L"Select");
                              stillShowing = IsWindowVisible(window) && dialog_.ModalResult() == mrNone;
                              edit = dialog_.EditDefaultCategory->Text();
                              ClickButton(window, L"Cancel");
                            },
                            [&](HWND box) {
                              title = WindowText(box);
                              texts = StaticTexts(box);
                              ClickButton(box, L"OK");
                            }));
    EXPECT_EQ(L"dialogs_config_test", title) << "the application's error box";
    EXPECT_TRUE(Contains(texts, L"Outlook refused."));
    EXPECT_TRUE(stillShowing);
    EXPECT_EQ(L"[Pinvarro]", edit);
    const auto names = outlook_.CallNames();
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), L"MailItem.ShowCategoriesDialog"));
    EXPECT_EQ(references, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  }
  EXPECT_FALSE(FileExists(LogFile())) << "only the picker's own failures are logged";
}

TEST_F(OptionsDialog, DefaultsAskFirstAndOnlyOkResets) {
  const struct {
    const char* what;
    std::function<void(HWND)> answer;
  } cases[] = {
      {"Cancel", [](HWND box) { ClickButton(box, L"Cancel"); }},
      {"the box closed", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSettings("Custom", "Mine", false);
    std::wstring title;
    std::vector<std::wstring> texts, buttons;
    int resultAfter = -1;
    CategoryControls after{};
    EXPECT_EQ(mrCancel, ShowWith(
                            dialog_,
                            [&](HWND window) {
                              ClickButton(window, L"Defaults");
                              resultAfter = dialog_.ModalResult();
                              after = Read(dialog_);
                              ClickButton(window, L"Cancel");
                            },
                            [&](HWND box) {
                              title = WindowText(box);
                              texts = StaticTexts(box);
                              buttons = ButtonCaptions(box);
                              c.answer(box);
                            }));
    EXPECT_EQ(L"Warning", title);
    EXPECT_TRUE(Contains(texts, kResetQuestion));
    EXPECT_EQ((std::vector<std::wstring>{L"OK", L"Cancel"}), buttons);
    EXPECT_EQ(mrNone, resultAfter) << "the dialog stays open";
    ExpectControls({false, L"Mine", false, false}, after);
    EXPECT_EQ("Custom", ButtonCaption);
    EXPECT_EQ("Mine", DefaultCategory);
    EXPECT_FALSE(UseCategoryDefault);
    EXPECT_FALSE(FileExists(ConfigFile()));
  }
}

TEST_F(OptionsDialog, DefaultsRestoreTheSettingsWriteTheFileAndCloseAsCancelled) {
  SetSettings("Custom", "Mine", false);
  module_.SaveConfigToFile();
  CategoryControls after{};
  int resultAfter = -1;
  EXPECT_EQ(mrCancel, ShowWith(
                          dialog_,
                          [&](HWND window) {
                            ClickButton(window, L"Defaults");
                            after = Read(dialog_);
                            resultAfter = dialog_.ModalResult();
                          },
                          [](HWND box) { ClickButton(box, L"OK"); }));
  ExpectControls({true, L"[Pinvarro]", true, true}, after);
  EXPECT_EQ(mrCancel, resultAfter);
  EXPECT_EQ("Custom", ButtonCaption) << "the caption keeps its value";
  EXPECT_EQ("[Pinvarro]", DefaultCategory);
  EXPECT_TRUE(UseCategoryDefault);
  const std::string file = ReadFileBytes(ConfigFile());
  EXPECT_NE(std::string::npos, file.find("<buttoncaption>Custom</buttoncaption>")) << file;
  EXPECT_NE(std::string::npos, file.find("<CategoryStringDef>[Pinvarro]</CategoryStringDef>")) << file;
  EXPECT_NE(std::string::npos, file.find("<categdef>-1</categdef>")) << file;
}

TEST_F(OptionsDialog, DefaultsThatCannotWriteTheFileShowWhyAndKeepTheOldFile) {
  SetSettings("Custom", "Mine", false);
  module_.SaveConfigToFile();
  const std::string old = ReadFileBytes(ConfigFile());
  for (const FileBlockCase& c : kFileBlocks) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> texts;
    int resultAfter = -1;
    {
      FileBlock block(c.kind, ConfigFile());
      EXPECT_EQ(mrCancel, ShowWith(
                              dialog_,
                              [&](HWND window) {
                                ClickButton(window, L"Defaults");
                                resultAfter = dialog_.ModalResult();
                                ClickButton(window, L"Cancel");
                              },
                              [](HWND box) { ClickButton(box, L"OK"); },
                              [&](HWND box) {
                                texts = StaticTexts(box);
                                ClickButton(box, L"OK");
                              }));
    }
    EXPECT_EQ(mrNone, resultAfter) << "the dialog stays open";
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::wstring& t) { return t.starts_with(L"Cannot create file"); }));
    EXPECT_EQ(old, ReadFileBytes(ConfigFile()));
  }
}

}  // namespace
