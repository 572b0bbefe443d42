// The whole add-in in trouble. It is connected to the stand-in Outlook as
// Outlook connects it, and one user session is played through the ribbon
// with every window answered as a user would: Add/Edit Note on a mail
// selected in the main window, Options with a category picked in Outlook's
// category dialog, About, and Delete Note on a mail open in a message
// window. Each row of one table plays the session again with one trouble:
// Outlook refusing one of the calls of a successful session (each in turn),
// the configuration file damaged between commands, the data folder unusable,
// a file the note commands write held by another program, Outlook
// disconnecting the add-in while one of its windows is open. Whatever the
// row, every command ends, shows at most the one box its own code has for
// the trouble, lets go of every Outlook object and leaves no file behind,
// and the commands after it work as they did without the trouble.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/OLPinvarro.h"
#include "addin/Settings.h"
#include "outlook/OutlookRegistration.h"
#include "platform/base/files.h"
#include "platform/base/module.h"
#include "platform/base/registry.h"
#include "platform/base/text.h"
#include "platform/forms/application.h"
#include "tests/addin/new_addin.h"
#include "tests/addin/office_fakes.h"
#include "tests/notes/note_command_fixture.h"
#include "tests/outlook/fault_sweep.h"
#include "tests/support/bounded.h"
#include "tests/support/file_block.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

using standin::Item;
using standin::OutlookVersion;

const wchar_t kRefusal[] = L"Outlook refused.";
const wchar_t kPicked[] = L"Work, [Pinvarro]";
const wchar_t kOfficeKey[] = L"Software\\Microsoft\\Office\\11.0";

// The windows of the commands themselves; every other window is a box.
const wchar_t kEditor[] = L"Enter your note";
const wchar_t kOptions[] = L"Configure Options";
const wchar_t kAbout[] = L"About Pinvarro";
const wchar_t kQuestion[] = L"Confirm";
// Outlook's category dialog is no window of the add-in's; a row names it so.
const wchar_t kPicker[] = L"Outlook's category dialog";

bool IsCommandWindow(const std::wstring& title) {
  return title == kEditor || title == kOptions || title == kAbout || title == kQuestion;
}

std::string ConfigFile() { return DataFolder() + "\\Pinvarro.xml"; }
std::string LogFile() { return DataFolder() + "\\PinvarroLogFile.txt"; }

enum class Step { Connect, AddNote, Options, About, DeleteNote, Disconnect };

const char* StepName(Step step) {
  switch (step) {
    case Step::Connect:
      return "start-up";
    case Step::AddNote:
      return "Add/Edit Note";
    case Step::Options:
      return "Options";
    case Step::About:
      return "About";
    case Step::DeleteNote:
      return "Delete Note";
    default:
      return "disconnection";
  }
}

// The session, and Outlook started again afterwards.
const std::vector<Step> kSession = {Step::Connect,    Step::AddNote,    Step::Options, Step::About,
                                    Step::DeleteNote, Step::Disconnect, Step::Connect, Step::Disconnect};
// The same without About, which calls nothing of Outlook's: for the rows of
// Outlook's refusals.
const std::vector<Step> kOutlookSession = {Step::Connect,    Step::AddNote, Step::Options,   Step::DeleteNote,
                                           Step::Disconnect, Step::Connect, Step::Disconnect};
// The session on two connections one after the other.
const std::vector<Step> kSessionTwice = {Step::Connect,    Step::AddNote,    Step::Options, Step::About,
                                         Step::DeleteNote, Step::Disconnect, Step::Connect, Step::AddNote,
                                         Step::Options,    Step::About,      Step::DeleteNote, Step::Disconnect};

// A box that a step's own code shows for a failure: its title and its text,
// whole, at the start of a line of the box, or anywhere in one.
struct FailureBox {
  std::wstring title;
  std::wstring text;
  enum class Match { Whole, Start, Within } match = Match::Whole;
};

std::vector<FailureBox> FailureBoxes(Step step) {
  const FailureBox exception{L"Error", L"Pinvarro error: the add-in has fired an exception.", FailureBox::Match::Start};
  const FailureBox lookup{L"Warning", L"An error occurred - we're sorry about the inconvenience."};
  switch (step) {
    case Step::Connect:
      return {exception};
    case Step::AddNote:
      return {lookup, {L"Information", L"Select an e-mail to add a note."}};
    case Step::Options:
      // A step before Outlook's dialog opens ends in the application's error
      // box with Outlook's text; a configuration file that cannot be written
      // after OK in the add-in's.
      return {{ThisModuleName(), kRefusal, FailureBox::Match::Within}, exception};
    case Step::DeleteNote:
      return {{L"Warning", L"An error occurred while deleting the Note - sorry for the inconvenience."},
              lookup,
              {L"Information", L"Select an e-mail message."},
              {L"Information", L"Select an e-mail messsage."}};
    default:
      return {};
  }
}

struct SeenWindow {
  size_t step;
  HWND handle;
  std::wstring title;
  std::vector<std::wstring> texts;
  std::vector<std::wstring> buttons;
};

bool Shows(const SeenWindow& box, const FailureBox& failure) {
  if (box.title != failure.title) return false;
  return std::any_of(box.texts.begin(), box.texts.end(), [&](const std::wstring& text) {
    switch (failure.match) {
      case FailureBox::Match::Whole:
        return text == failure.text;
      case FailureBox::Match::Start:
        return text.starts_with(failure.text);
      default:
        return text.find(failure.text) != std::wstring::npos;
    }
  });
}

// Where a session stands when a row may act.
struct Moment {
  enum class Kind { BeforeStep, InWindow } kind;
  Step step;
  // The connection the step belongs to, counted from 1.
  int connection;
  // InWindow: the window's title, or kPicker.
  std::wstring window;
};

class Session;

// Boxes as the step's index in the script and the box's title.
using Boxes = std::vector<std::pair<size_t, std::wstring>>;

struct Row {
  std::string label;
  std::vector<Step> script = kSession;
  // On the case's thread, the world set up, before the first step.
  std::function<void(Session&)> prepare;
  std::function<void(Session&, const Moment&)> at;
  // Undoes what the row did outside the stand-in, before the last checks.
  std::function<void()> cleanup;
  // A file of the row's own in the data folder, not one the add-in left.
  std::wstring ownFile;
  // Every box the row must give. Unset for Outlook's refusals: whether a
  // refused call is shown or only logged is the commands' own choice,
  // checked by the general rules.
  std::optional<Boxes> boxes;
};

// What a session left, for the checks and for the reference.
struct Outcome {
  std::vector<SeenWindow> windows;
  std::vector<size_t> stepsRun;
  std::vector<standin::Call> calls;
  // The mails and the settings, written out.
  std::string state;
  bool logged = false;
};

std::string Describe(const Item& mail) {
  std::string text = WideToUtf8(mail.subject + L": categories \"" + mail.categories + L"\", flag " +
                                std::to_wstring(mail.flagIcon) + L", saved " + std::to_wstring(mail.saveCount));
  for (const auto& attachment : mail.attachments)
    text += "; \"" + WideToUtf8(attachment->displayName) + "\" (" + WideToUtf8(attachment->fileName) + ") " +
            attachment->content;
  return text + "\n";
}

// Visible top-level windows of the calling thread.
std::vector<std::wstring> VisibleWindows() {
  std::vector<std::wstring> titles;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(WindowText(window));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&titles));
  return titles;
}

// One play of the session against a fresh stand-in, on the calling thread:
// Outlook's part (connecting, clicking, disconnecting) and the user's (the
// answers), with the checks that hold after every step.
class Session {
 public:
  explicit Session(const Row& row) : row_(row) {
    outlook_.KeepItemFilesOpen(true);
    outlook_.AddStore(L"Mailbox", {{L"Red"}});
    noted_ = standin::NewMail(L"Offer", L"Red");
    standin::AttachFile(*noted_, L"Plan.pdf", L"Plan.pdf", "plan");
    standin::AttachNote(*noted_, L"First  -  [kvz]\r\none\r\n", L"[-kvz-]");
    opened_ = standin::NewMail(L"Invoice", L"Red, Work, [Pinvarro]");
    // A note for each session that deletes one.
    standin::AttachNote(*opened_, L"Call Anna  -  [kvz]\r\nabout the invoice\r\n", L"[-kvz-]");
    standin::AttachNote(*opened_, L"Call Ben  -  [kvz]\r\nabout the invoice\r\n", L"[-kvz-]");
    outlook_.ScriptCategoriesDialog([this](const std::wstring&) {
      Act({Moment::Kind::InWindow, row_.script[step_], connection_, kPicker});
      return kPicked;
    });
  }

  standin::StandInOutlook& Outlook() { return outlook_; }

  // Outlook disconnects the add-in and lets go of it, from inside whatever
  // runs at the moment.
  void OutlookDisconnects() {
    ASSERT_TRUE(addin_);
    EXPECT_EQ(S_OK, addin_->OnDisconnection(ext_dm_UserClosed, nullptr));
    addin_.reset();
    disconnectedInStep_ = true;
  }

  Outcome Play() {
    if (row_.prepare) row_.prepare(*this);
    UiDriver driver;
    driver.ExpectEvery([this](HWND window) { Answer(window); });
    for (step_ = 0; step_ < row_.script.size(); ++step_) {
      const Step step = row_.script[step_];
      // Once Outlook has disconnected the add-in, nothing reaches it until
      // Outlook connects it again.
      if (!addin_ && step != Step::Connect) continue;
      SCOPED_TRACE(testing::Message() << "step " << step_ << ", " << StepName(step));
      if (step == Step::Connect) ++connection_;
      Act({Moment::Kind::BeforeStep, step, connection_, {}});
      outcome_.stepsRun.push_back(step_);
      Run(step);
      ExpectStepLeftNothing();
    }
    outcome_.calls = outlook_.Calls();
    outcome_.state = Describe(*noted_) + Describe(*opened_) + ButtonCaption + " / " + DefaultCategory + " / " +
                     (UseCategoryDefault ? "on" : "off");
    app_.reset();
    EXPECT_EQ(0, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
    EXPECT_EQ(0, outlook_.OverReleases()) << WideToUtf8(outlook_.LiveObjectSummary());
    EXPECT_EQ(0, outlook_.LiveObjects()) << WideToUtf8(outlook_.LiveObjectSummary());
    return std::move(outcome_);
  }

 private:
  void Act(const Moment& moment) {
    if (row_.at) row_.at(*this, moment);
  }

  void Run(Step step) {
    switch (step) {
      case Step::Connect:
        Connect();
        break;
      case Step::AddNote:
        outlook_.ShowExplorer({noted_});
        Click(msrOutlookExplorer, L"Add/Edit Note");
        break;
      case Step::Options:
        Click(msrOutlookExplorer, L"Options");
        break;
      case Step::About:
        Click(msrOutlookExplorer, L"About");
        break;
      case Step::DeleteNote:
        outlook_.ShowInspector(opened_);
        Click(msrOutlookMailRead, L"Delete Note");
        break;
      case Step::Disconnect:
        EXPECT_EQ(S_OK, addin_->OnBeginShutdown(nullptr));
        EXPECT_EQ(S_OK, addin_->OnDisconnection(ext_dm_HostShutdown, nullptr));
        addin_.reset();
        ExpectAllLetGo();
        break;
    }
  }

  // As Outlook loads an add-in at its own start: the object from the class
  // factory, the connection, the ribbons' markup, then the start-up.
  void Connect() {
    firstWindowOfConnection_ = outcome_.windows.size();
    ASSERT_EQ(S_OK, NewPinvarroAddIn(addin_));
    EXPECT_EQ(S_OK, addin_->OnConnection(app_.get(), ext_cm_Startup, nullptr, nullptr));
    for (const wchar_t* ribbon : {msrOutlookExplorer, msrOutlookMailRead})
      EXPECT_FALSE(RibbonControlId(addin_.get(), ribbon, L"Delete Note").empty()) << WideToUtf8(ribbon);
    EXPECT_EQ(S_OK, addin_->OnStartupComplete(nullptr));
  }

  void Click(const wchar_t* ribbon, const wchar_t* label) {
    disconnectedInStep_ = false;
    {
      // Outlook holds its own reference to the object while it calls it.
      const ComPtr<IDTExtensibility2> addin = addin_;
      EXPECT_EQ(S_OK, ClickRibbonControl(addin.get(), ribbon, label));
    }
    if (disconnectedInStep_) ExpectAllLetGo();
  }

  // The user: each window answered by what it is, after the row has acted
  // in it.
  void Answer(HWND window) {
    const SeenWindow seen{step_, window, WindowText(window), StaticTexts(window), ButtonCaptions(window)};
    outcome_.windows.push_back(seen);
    Act({Moment::Kind::InWindow, row_.script[step_], connection_, seen.title});
    if (seen.title == kEditor) {
      const HWND memo = EditorMemo(window);
      const int end = GetWindowTextLengthW(memo);
      SetSelection(memo, end, end);
      TypeText(memo, L"third");
      ClickButton(window, L"OK");
    } else if (seen.title == kOptions) {
      ClickButton(window, L"Select");
      ClickButton(window, L"OK");
    } else if (seen.title == kAbout) {
      ClickButton(window, L"OK");
    } else if (seen.title == kQuestion) {
      ClickButton(window, L"Yes");
    } else if (seen.buttons.size() == 1) {
      ClickButton(window, seen.buttons.front());
    } else {
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }

  // After every step: no window of it still showing, no Outlook object held
  // but the application (by the module while connected), no file left.
  void ExpectStepLeftNothing() {
    EXPECT_EQ(std::vector<std::wstring>{}, VisibleWindows()) << "a window outlived its command";
    EXPECT_EQ(addin_ ? 2 : 1, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
    EXPECT_EQ(0, outlook_.LiveObjects()) << WideToUtf8(outlook_.LiveObjectSummary());
    EXPECT_EQ(0, outlook_.OverReleases()) << WideToUtf8(outlook_.LiveObjectSummary());
    std::vector<std::wstring> files = LeftoverFiles();
    std::erase(files, row_.ownFile);
    EXPECT_EQ(std::vector<std::wstring>{}, files);
  }

  // After a disconnection: once the messages waiting for the freed module
  // are handled, none of its windows is left, Outlook holds no add-in object
  // and the add-in holds nothing of Outlook's.
  void ExpectAllLetGo() {
    ProcessMessages();
    for (size_t i = firstWindowOfConnection_; i < outcome_.windows.size(); ++i) {
      const SeenWindow& window = outcome_.windows[i];
      if (IsCommandWindow(window.title)) {
        EXPECT_FALSE(IsWindow(window.handle)) << "\"" << WideToUtf8(window.title) << "\" outlived its module";
      }
    }
    EXPECT_EQ(S_OK, PinvarroServer().CanUnloadNow()) << "an add-in object is still alive";
    EXPECT_EQ(1, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
  }

  const Row& row_;
  standin::StandInOutlook outlook_;
  ComPtr<IDispatch> app_ = outlook_.Application();
  std::shared_ptr<Item> noted_;
  std::shared_ptr<Item> opened_;
  ComPtr<IDTExtensibility2> addin_;
  Outcome outcome_;
  size_t step_ = 0;
  int connection_ = 0;
  size_t firstWindowOfConnection_ = 0;
  bool disconnectedInStep_ = false;
};

// A fresh start for every play: no data folder, the settings as the DLL
// loads them, the default category not yet offered to Outlook.
void Reset() {
  SetFileAttributesA(DataFolder().c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(DataFolder().c_str());
  RemoveTree(DataFolder());
  DeleteRegTree(HKEY_CURRENT_USER, kOfficeKey);
  ButtonCaption.clear();
  DefaultCategory.clear();
  UseCategoryDefault = true;
  CategoriesRegistered = false;
}

Outcome PlayRow(const Row& row) {
  SCOPED_TRACE(row.label);
  Reset();
  Outcome outcome;
  {
    Session session(row);
    outcome = session.Play();
  }
  if (row.cleanup) row.cleanup();
  outcome.logged = FileExists(LogFile());
  EXPECT_EQ(std::vector<std::wstring>{}, LeftoverFiles());
  return outcome;
}

// The successful session, as every row's yardstick.
struct Reference {
  // The titles of the command windows that each kind of step showed.
  std::map<Step, std::vector<std::wstring>> windows;
  // Those titles in the order they first appeared.
  std::vector<std::wstring> firstShown;
  std::vector<standin::Call> calls;
  std::string state;
  // The files in the data folder that Outlook's calls named, in order.
  std::vector<std::wstring> dataFiles;
};

Reference MakeReference(const Outcome& outcome) {
  Reference reference;
  for (const SeenWindow& window : outcome.windows) {
    EXPECT_TRUE(IsCommandWindow(window.title)) << "a box in the session: " << WideToUtf8(window.title);
    reference.windows[kSession[window.step]].push_back(window.title);
    if (std::find(reference.firstShown.begin(), reference.firstShown.end(), window.title) ==
        reference.firstShown.end())
      reference.firstShown.push_back(window.title);
  }
  reference.calls = outcome.calls;
  reference.state = outcome.state;
  const std::wstring folder = AnsiToWide(DataFolder()) + L"\\";
  for (const standin::Call& call : outcome.calls) {
    for (const Variant& argument : call.args) {
      if (argument.type() != VT_BSTR) continue;
      const std::wstring text = argument.AsString();
      if (text.starts_with(folder) &&
          std::find(reference.dataFiles.begin(), reference.dataFiles.end(), text) == reference.dataFiles.end())
        reference.dataFiles.push_back(text);
    }
  }
  return reference;
}

// The checks that hold for every row.
void ExpectSoundSession(const Row& row, const Reference& reference, const Outcome& outcome) {
  SCOPED_TRACE(row.label);
  Boxes boxes;
  for (const size_t step : outcome.stepsRun) {
    const Step kind = row.script[step];
    SCOPED_TRACE(testing::Message() << "step " << step << ", " << StepName(kind));
    std::vector<std::wstring> shown;
    std::vector<const SeenWindow*> stepBoxes;
    for (const SeenWindow& window : outcome.windows) {
      if (window.step != step) continue;
      if (IsCommandWindow(window.title)) {
        shown.push_back(window.title);
      } else {
        stepBoxes.push_back(&window);
        boxes.emplace_back(step, window.title);
      }
    }
    EXPECT_LE(stepBoxes.size(), 1u) << "one box at most for one trouble";
    const std::vector<FailureBox> failures = FailureBoxes(kind);
    for (const SeenWindow* box : stepBoxes) {
      EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                              [&](const FailureBox& failure) { return Shows(*box, failure); }))
          << "a box that is not the step's own: \"" << WideToUtf8(box->title) << "\" "
          << testing::PrintToString(box->texts);
    }
    // A step without a box went its whole way; one with a box stopped at it.
    const auto own = reference.windows.find(kind);
    const std::vector<std::wstring> expected =
        own == reference.windows.end() ? std::vector<std::wstring>{} : own->second;
    if (stepBoxes.empty()) {
      EXPECT_EQ(expected, shown);
    } else {
      EXPECT_TRUE(shown.size() <= expected.size() && std::equal(shown.begin(), shown.end(), expected.begin()))
          << testing::PrintToString(shown);
    }
  }
  if (row.boxes) {
    EXPECT_EQ(*row.boxes, boxes);
  } else if (boxes.empty() && !outcome.logged) {
    // A trouble that nobody was told of, not even the log, must have changed
    // nothing.
    EXPECT_EQ(reference.state, outcome.state);
  }
}

void PlayAndCheck(const Row& row, const Reference& reference) {
  const Outcome outcome = PlayRow(row);
  ExpectSoundSession(row, reference, outcome);
}

// The rows of Outlook's refusals; with `everyRow`, the others too, which do
// not depend on Outlook's version.
std::vector<Row> Table(const Reference& reference, bool everyRow) {
  std::vector<Row> rows;
  // Outlook refuses one call of the session, each in turn.
  for (const standin::FaultCase& c : standin::FaultSweep(reference.calls)) {
    rows.push_back({.label = "Outlook refuses " + c.label,
                    .script = kOutlookSession,
                    .prepare = [c](Session& session) {
                      session.Outlook().FailAccess(c.object, c.member, c.access, kRefusal, c.at);
                    }});
  }
  if (!everyRow) return rows;

  // The configuration file damaged by someone else between commands.
  const struct {
    const char* what;
    std::function<std::string(std::string)> damage;
  } damages[] = {
      {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
      {"with categdef \"yes\"",
       [](const std::string& bytes) {
         return std::regex_replace(bytes, std::regex("<categdef>[^<]*</categdef>"), "<categdef>yes</categdef>");
       }},
  };
  const struct {
    const char* when;
    Moment::Kind kind;
    Step step;
    int connection;
    const wchar_t* window;
    bool readAtNextStart;
    // Twice where the damage comes between the connections: the second
    // connection's commands run after the start-up that failed to read it.
    const std::vector<Step>& script;
  } slots[] = {
      {"after start-up", Moment::Kind::BeforeStep, Step::AddNote, 1, L"", false, kSession},
      {"while the options dialog is open", Moment::Kind::InWindow, Step::Options, 1, kOptions, false, kSession},
      {"after Options", Moment::Kind::BeforeStep, Step::About, 1, L"", true, kSession},
      {"before Outlook connects again", Moment::Kind::BeforeStep, Step::Connect, 2, L"", true, kSessionTwice},
  };
  for (const auto& damage : damages) {
    for (const auto& slot : slots) {
      rows.push_back({.label = std::string("the configuration file ") + damage.what + " " + slot.when,
                      .script = slot.script,
                      .at =
                          [damage = damage.damage, slot](Session&, const Moment& moment) {
                            if (moment.kind != slot.kind || moment.step != slot.step ||
                                moment.connection != slot.connection || moment.window != slot.window)
                              return;
                            ASSERT_TRUE(FileExists(ConfigFile())) << "nothing to damage";
                            WriteFileBytes(ConfigFile(), damage(ReadFileBytes(ConfigFile())));
                          },
                      // The second start-up says why it could not read the file.
                      .boxes = slot.readAtNextStart ? Boxes{{6, L"Error"}} : Boxes{}});
    }
  }

  // The data folder unusable. A read-only folder still takes new files
  // (Windows does not honour the attribute on folders); a file in the
  // folder's place takes none, so that both start-ups and Options OK cannot
  // write the configuration and Add/Edit Note cannot save the note it reads.
  // A folder in the configuration file's place stops only the configuration.
  rows.push_back({.label = "the data folder read-only",
                  .prepare = [](Session&) {
                    ForceDirectories(DataFolder());
                    SetFileAttributesA(DataFolder().c_str(), FILE_ATTRIBUTE_READONLY);
                  },
                  .boxes = Boxes{}});
  rows.push_back({.label = "a file in the data folder's place",
                  .prepare = [](Session&) { WriteFileBytes(DataFolder(), "not a folder"); },
                  .boxes = Boxes{{0, L"Error"}, {1, L"Warning"}, {2, L"Error"}, {6, L"Error"}}});
  rows.push_back({.label = "a folder in the configuration file's place",
                  .prepare = [](Session&) { ForceDirectories(ConfigFile()); },
                  .boxes = Boxes{{0, L"Error"}, {2, L"Error"}, {6, L"Error"}}});
  rows.push_back({.label = "a file in the data folder's place after start-up",
                  .at =
                      [](Session&, const Moment& moment) {
                        if (moment.kind != Moment::Kind::BeforeStep || moment.step != Step::AddNote) return;
                        RemoveTree(DataFolder());
                        WriteFileBytes(DataFolder(), "not a folder");
                      },
                  .boxes = Boxes{{1, L"Warning"}, {2, L"Error"}, {6, L"Error"}}});

  // Another program holds a file that the session writes, as a viewer or an
  // indexer might: the note command that writes it ends in its failure box.
  for (const std::wstring& path : reference.dataFiles) {
    const std::wstring name = path.substr(path.rfind(L'\\') + 1);
    auto block = std::make_shared<std::optional<FileBlock>>();
    rows.push_back({.label = "another program holds \"" + WideToUtf8(name) + "\"",
                    .prepare =
                        [path, block](Session&) {
                          ForceDirectories(DataFolder());
                          WriteFileBytes(WideToAnsi(path), "held");
                          block->emplace(FileBlock::Kind::OpenInAnotherProgram, WideToAnsi(path));
                        },
                    .cleanup =
                        [path, block] {
                          block->reset();
                          DeleteFileW(path.c_str());
                        },
                    .ownFile = name,
                    .boxes = Boxes{{1, L"Warning"}}});
  }

  // Outlook disconnects the add-in from inside each window the session
  // shows, the first time it shows; the add-in then serves a new connection.
  std::vector<std::wstring> windows = reference.firstShown;
  windows.insert(std::find(windows.begin(), windows.end(), kOptions) + 1, kPicker);
  for (const std::wstring& title : windows) {
    auto done = std::make_shared<bool>(false);
    rows.push_back({.label = "Outlook disconnects inside \"" + WideToUtf8(title) + "\"",
                    .script = kSessionTwice,
                    .at =
                        [title, done](Session& session, const Moment& moment) {
                          if (moment.kind != Moment::Kind::InWindow || moment.window != title || *done) return;
                          *done = true;
                          session.OutlookDisconnects();
                        },
                    .boxes = Boxes{}});
  }
  return rows;
}

class ProductFaults : public ::testing::Test {
 protected:
  void TearDown() override {
    standin::UnregisterOutlookClass();
    Reset();
  }

  // Every row bounded in time on a thread that makes each row's stand-in
  // and add-in objects: a hang fails the row, and the rows after it.
  static void PlayTable(OutlookVersion version, bool everyRow) {
    ASSERT_FALSE(OutlookVersionChecked) << "Outlook's version is detected once per process: one version a process";
    standin::RegisterOutlookClass(version);
    BoundedThread thread;
    auto reference = std::make_shared<Reference>();
    ASSERT_TRUE(thread.RunsWithin(kCaseTimeoutMs, [reference] {
      const Outcome outcome = PlayRow({.label = "the session"});
      *reference = MakeReference(outcome);
    })) << "the session did not end";
    ASSERT_FALSE(HasFailure()) << "the session itself went wrong";
    ASSERT_EQ((std::vector<std::wstring>{kEditor, kOptions, kAbout, kQuestion}), reference->firstShown);
    EXPECT_NE(std::string::npos, reference->state.find("\"First  -  [kvz]\" (First  -  kvz.msg)")) << reference->state;
    EXPECT_NE(std::string::npos, reference->state.find("third")) << reference->state;
    EXPECT_NE(std::string::npos, reference->state.find("Invoice: categories \"Red\"")) << reference->state;
    EXPECT_NE(std::string::npos, reference->state.find("/ Work, [Pinvarro] / on")) << reference->state;

    for (const Row& row : Table(*reference, everyRow)) {
      SCOPED_TRACE(row.label);
      auto shared = std::make_shared<Row>(row);
      EXPECT_TRUE(thread.RunsWithin(kCaseTimeoutMs, [shared, reference] { PlayAndCheck(*shared, *reference); }))
          << "the session did not end, or an earlier one";
    }
  }
};

TEST_F(ProductFaults, Outlook2016) { PlayTable(OutlookVersion::Outlook2016, true); }

// Outlook 2003 keeps its categories in the registry and flags mails: other
// calls, the same troubles otherwise.
TEST_F(ProductFaults, Outlook2003) { PlayTable(OutlookVersion::Outlook2003, false); }

}  // namespace
