// The module's two kept dialogs as Outlook's ribbon reaches them: one of
// each per connection, gone with their module; the configuration file
// written and read again only after OK, once.
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/OLPinvarro.h"
#include "addin/Settings.h"
#include "platform/base/files.h"
#include "platform/forms/message_dialog.h"
#include "platform/base/text.h"
#include "tests/addin/new_addin.h"
#include "tests/addin/office_fakes.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/file_block.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

using Settings = std::tuple<std::string, std::string, bool>;

std::string ConfigFile() { return DataFolder() + "\\Pinvarro.xml"; }

// Which file the path names: a write puts a new file in the old one's place.
std::pair<DWORD, DWORD> FileIdentity(const std::string& path) {
  const unique_hfile file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!file || !GetFileInformationByHandle(file.get(), &information)) return {0, 0};
  return {information.nFileIndexHigh, information.nFileIndexLow};
}

class ModuleDialogs : public StandInTest {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    Set({"Pinvarro", "[Pinvarro]", true});
    ASSERT_EQ(S_OK, NewPinvarroAddIn(addin_));
    references_ = outlook_.OutsideReferences();
  }
  void TearDown() override {
    addin_.reset();
    RemoveTree(DataFolder());
  }

  static void Set(const Settings& settings) { std::tie(ButtonCaption, DefaultCategory, UseCategoryDefault) = settings; }
  static Settings Current() { return {ButtonCaption, DefaultCategory, UseCategoryDefault}; }

  void Connect() { ASSERT_EQ(S_OK, addin_->OnConnection(App(), ext_cm_AfterStartup, nullptr, nullptr)); }
  void Disconnect() { ASSERT_EQ(S_OK, addin_->OnDisconnection(ext_dm_UserClosed, nullptr)); }
  TAddInModule* Module() const { return dynamic_cast<TAddInModule*>(static_cast<TadxAddin*>(addin_.get())->Module()); }

  // What the configuration file holds, read by a module as start-up does;
  // the settings are left as they were.
  Settings FileSettings() const {
    const Settings kept = Current();
    Set({"unread", "unread", false});
    Module()->LoadConfigFromFile();
    const Settings file = Current();
    Set(kept);
    return file;
  }

  // Clicks the ribbon control with this label; the handlers get the windows
  // that the click opens, in order.
  void Click(const wchar_t* label, std::vector<UiDriver::Handler> handlers) {
    UiDriver driver;
    for (auto& handler : handlers) driver.Expect(std::move(handler));
    EXPECT_EQ(S_OK, ClickRibbonControl(addin_.get(), msrOutlookExplorer, label));
    EXPECT_EQ(0, driver.UnexpectedCount());
  }

  ComPtr<IDTExtensibility2> addin_;
  long references_ = 0;
};

struct DialogCase {
  const wchar_t* command;
  const wchar_t* title;
  const wchar_t* close;
};
const DialogCase kDialogs[] = {
    {L"Options", L"Configure Options", L"Cancel"},
    {L"About", L"About Pinvarro", L"OK"},
};

TEST_F(ModuleDialogs, EachDialogIsMadeOnceAConnectionAndGoesWithItsModule) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(WideToUtf8(c.command));
    Connect();
    std::vector<HWND> shown;
    std::vector<std::wstring> titles;
    const auto close = [&](HWND window) {
      shown.push_back(window);
      titles.push_back(WindowText(window));
      ClickButton(window, c.close);
    };
    Click(c.command, {close});
    Click(c.command, {close});
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(shown[0], shown[1]) << "the same dialog, shown again";
    Disconnect();
    EXPECT_FALSE(IsWindow(shown[0])) << "the dialog went with its module";

    Connect();
    Click(c.command, {close});
    ASSERT_EQ(3u, shown.size());
    EXPECT_NE(shown[0], shown[2]) << "a new module makes its own";
    EXPECT_TRUE(IsWindow(shown[2]));
    Disconnect();
    EXPECT_FALSE(IsWindow(shown[2]));
    EXPECT_EQ(std::vector<std::wstring>(3, c.title), titles);
    EXPECT_EQ(references_, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  }
}

TEST_F(ModuleDialogs, TheAboutBoxShowsItsCaptionAndVersionEveryTimeAndIsCreatedOnce) {
  Connect();
  std::vector<std::wstring> captions, versions;
  for (int showing = 0; showing < 3; ++showing) {
    Click(L"About", {[&](HWND window) {
            captions.push_back(WindowText(window));
            TWinControl& version = *Module()->FormAbout->LabelVersion;
            versions.push_back(version.Text());
            // Creation set the version: were it run again, this would not last.
            if (showing == 1) version.SetText(L"changed meanwhile");
            ClickButton(window, L"OK");
          }});
  }
  EXPECT_EQ(std::vector<std::wstring>(3, L"About Pinvarro"), captions);
  EXPECT_EQ((std::vector<std::wstring>{L"Version 1.12 Bld 142", L"Version 1.12 Bld 142", L"changed meanwhile"}),
            versions);
}

TEST_F(ModuleDialogs, OptionsWriteThenReadTheFileAfterOkAndOtherwiseNeither) {
  const struct {
    const char* what;
    std::function<void(HWND)> close;
    bool written;
  } cases[] = {
      {"OK", [](HWND w) { ClickButton(w, L"OK"); }, true},
      {"Cancel", [](HWND w) { ClickButton(w, L"Cancel"); }, false},
      {"Escape", [](HWND w) { PressKey(GetFocus() ? GetFocus() : w, VK_ESCAPE); }, false},
      {"the close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
  };
  Connect();
  const Settings inFile{"FromFile", "FromFile", false};
  const Settings inMemory{"InMemory", "InMemory", true};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file and the settings disagree: a write shows in the file, a read
    // in the settings.
    Set(inFile);
    Module()->SaveConfigToFile();
    const std::string before = ReadFileBytes(ConfigFile());
    Set(inMemory);
    Click(L"Options", {c.close});
    EXPECT_EQ(inMemory, Current());
    if (c.written) {
      EXPECT_EQ(inMemory, FileSettings());
    } else {
      EXPECT_EQ(before, ReadFileBytes(ConfigFile()));
    }
  }
}

TEST_F(ModuleDialogs, DefaultsWriteTheFileOnceAndKeepTheCaption) {
  Connect();
  Set({"Custom", "Mine", false});
  Module()->SaveConfigToFile();
  std::pair<DWORD, DWORD> afterDefaults{};
  std::string bytesAfterDefaults;
  Click(L"Options", {[&](HWND window) {
                       ClickButton(window, L"Defaults");
                       afterDefaults = FileIdentity(ConfigFile());
                       bytesAfterDefaults = ReadFileBytes(ConfigFile());
                     },
                     [](HWND box) { ClickButton(box, L"OK"); }});
  EXPECT_NE(std::make_pair(DWORD{0}, DWORD{0}), afterDefaults);
  EXPECT_EQ(afterDefaults, FileIdentity(ConfigFile())) << "no second write after the dialog closed";
  EXPECT_EQ(bytesAfterDefaults, ReadFileBytes(ConfigFile()));
  const Settings defaults{"Custom", "[Pinvarro]", true};
  EXPECT_EQ(defaults, Current());
  EXPECT_EQ(defaults, FileSettings());
}

TEST_F(ModuleDialogs, AFileThatCannotBeWrittenAfterOkIsShownAndKeptWhole) {
  Connect();
  for (const FileBlockCase& c : kFileBlocks) {
    SCOPED_TRACE(c.what);
    Set({"Old", "Old", false});
    Module()->SaveConfigToFile();
    const std::string old = ReadFileBytes(ConfigFile());
    Set({"New", "New", true});
    std::vector<std::wstring> texts;
    {
      FileBlock block(c.kind, ConfigFile());
      Click(L"Options", {[](HWND window) { ClickButton(window, L"OK"); },
                         [&](HWND box) {
                           texts = StaticTexts(box);
                           ClickButton(box, L"OK");
                         }});
    }
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) {
      return text.starts_with(L"Pinvarro error: the add-in has fired an exception.\r\nCannot create file");
    }));
    EXPECT_EQ(old, ReadFileBytes(ConfigFile()));
  }
}

TEST_F(ModuleDialogs, ADisconnectionWhileADialogIsOpenLeavesNoWindowBehind) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(WideToUtf8(c.command));
    Connect();
    HWND dialog = nullptr;
    bool showingAfterDisconnection = false;
    Click(c.command, {[&](HWND window) {
            dialog = window;
            Disconnect();
            showingAfterDisconnection = IsWindowVisible(window);
            ClickButton(window, L"OK");
          }});
    EXPECT_TRUE(showingAfterDisconnection) << "the click still runs on its module";
    EXPECT_FALSE(IsWindow(dialog)) << "gone with the module once the click returned";
    EXPECT_EQ(nullptr, Module());
    EXPECT_EQ(references_, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());

    Connect();
    HWND again = nullptr;
    Click(c.command, {[&](HWND window) {
            again = window;
            ClickButton(window, c.close);
          }});
    EXPECT_NE(dialog, again);
    Disconnect();
  }
}

// Outlook can close the window that owns a showing dialog, and the dialog's
// window goes with it: the next click makes the dialog anew.
TEST_F(ModuleDialogs, ADialogWhoseWindowWentIsMadeAnew) {
  Connect();
  Click(L"Options", {[](HWND window) { DestroyWindow(window); }});
  Click(L"Options", {[](HWND window) { ClickButton(window, L"Cancel"); }});
  Click(L"About", {[](HWND window) { DestroyWindow(window); }});
  Click(L"About", {[](HWND window) { ClickButton(window, L"OK"); }});
  EXPECT_NE(nullptr, Module()->frmConfig->Handle());
  EXPECT_NE(nullptr, Module()->FormAbout->Handle());
}

TEST_F(ModuleDialogs, FromTheRibbonAUserChangesClearsAndRestoresTheOptionsAndReadsTheAboutBox) {
  outlook_.ScriptCategoriesDialog([](const std::wstring&) { return L"Work, [Pinvarro]"; });
  Connect();
  const auto dialog = [&] { return Module()->frmConfig.get(); };
  const auto clickBox = [&] { SendMessageW(dialog()->cbUseCategoryDefault->Handle(), BM_CLICK, 0, 0); };
  const auto answerOk = [](HWND box) { ClickButton(box, L"OK"); };

  Click(L"Options", {[&](HWND window) {
          clickBox();
          ClickButton(window, L"OK");
        }});
  EXPECT_EQ((Settings{"Pinvarro", "", false}), FileSettings()) << "option off";

  Click(L"Options", {[&](HWND window) {
          clickBox();
          ClickButton(window, L"Select");
          ClickButton(window, L"OK");
        }});
  EXPECT_EQ((Settings{"Pinvarro", "Work, [Pinvarro]", true}), FileSettings()) << "a category picked in Outlook";

  Click(L"Options", {[&](HWND window) {
                       ClickButton(window, L"Clear");
                       ClickButton(window, L"OK");
                       clickBox();
                       ClickButton(window, L"OK");
                     },
                     answerOk});
  EXPECT_EQ((Settings{"Pinvarro", "", false}), FileSettings()) << "cleared, after the warning";

  Click(L"Options", {[&](HWND window) { ClickButton(window, L"Defaults"); }, answerOk});
  EXPECT_EQ((Settings{"Pinvarro", "[Pinvarro]", true}), FileSettings()) << "restored";

  std::wstring caption, version;
  Click(L"About", {[&](HWND window) {
          caption = WindowText(window);
          version = Module()->FormAbout->LabelVersion->Text();
          ClickButton(window, L"OK");
        }});
  EXPECT_EQ(L"About Pinvarro", caption);
  EXPECT_EQ(L"Version 1.12 Bld 142", version);
  Disconnect();
  EXPECT_EQ(references_, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
}

}  // namespace
