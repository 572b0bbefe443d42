// Add/Edit Note on mails with 1, 10 and 100 attachments, two of them notes
// (the one attachment of the smallest mail is a note), the editor confirmed
// at once through the UI driver. Against the floor of the same Outlook work
// done directly: the lookup, reading the notes back, creating the note item,
// saving it, deleting the old notes, attaching it and saving the mail, plus
// creating and destroying one dialog with a memo. Also the number of Outlook
// calls per mail.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "addin/AddInModule.h"
#include "addin/DataFolder.h"
#include "addin/OLPinvarro.h"
#include "addin/dialogs/DlgNoteContent.h"
#include "addin/notes/OleAccess.h"
#include "tests/addin/new_addin.h"
#include "tests/addin/office_fakes.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/bench_timing.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

// A mail of `size` attachments whose notes stand first and in the middle.
std::shared_ptr<standin::Item> MailWith(int size) {
  auto mail = standin::NewMail(L"Offer");
  const int notes = std::min(size, 2);
  for (int i = 0; i < size; ++i) {
    const std::wstring n = std::to_wstring(i);
    if (i == 0 || (notes == 2 && i == size / 2))
      standin::AttachNote(*mail, L"Note " + n + L"  -  [kvz]\r\nsome text\r\n", L"[-kvz-]");
    else
      standin::AttachFile(*mail, L"File " + n + L".pdf", L"File " + n + L".pdf", std::string(2000, 'x'));
  }
  return mail;
}

bool Named(IDispatch* attachment, const wchar_t* member, const wchar_t* marker) {
  return OleGet(attachment, member).AsString().find(marker) != std::wstring::npos;
}

// The same Outlook work without the command around it.
void DirectWork(IDispatch* application) {
  const TFrmNoteContent dialog(nullptr);
  const auto explorer = TakeAs(OleGetObject(application, L"ActiveWindow").get(), IID__Explorer);
  const auto selection = OleGetObject(explorer.get(), L"Selection");
  OleGet(selection.get(), L"Count");
  const auto mail = TakeAs(OleGetObject(selection.get(), L"Item", {Variant(int32_t{1})}).get(), IID__MailItem);
  const auto attachments = OleGetObject(mail.get(), L"Attachments");
  const int32_t count = OleGet(attachments.get(), L"Count").AsInt();
  const std::wstring folder = AnsiToWide(EnsureDataFolder());
  std::vector<int32_t> notes;
  ComPtr<IDispatch> note;
  for (int32_t i = 1; i <= count; ++i) {
    const auto attachment = OleGetObject(attachments.get(), L"Item", {Variant(i)});
    if (!Named(attachment.get(), L"DisplayName", L"-  [kvz]") || !Named(attachment.get(), L"FileName", L"-  kvz.msg"))
      continue;
    notes.push_back(i);
    const std::wstring path = folder + L"\\read.msg";
    OleCall(attachment.get(), L"SaveAsFile", {Variant(path)});
    note = OleGetObject(application, L"CreateItemFromTemplate", {Variant(path)});
    DeleteFileW(path.c_str());
    OleGet(note.get(), L"Body");
    OleGet(note.get(), L"Categories");
  }
  if (!note) note = OleGetObject(application, L"CreateItem", {Variant(olNoteItem)});
  OlePut(note.get(), L"Body", Variant(L"Note 0  -  [kvz]\r\nsome text\r\n"));
  OlePut(note.get(), L"Categories", Variant(L"[-kvz-]"));
  const std::wstring path = folder + L"\\noteItem.msg";
  OleCall(note.get(), L"SaveAs", {Variant(path)});
  for (auto i = notes.rbegin(); i != notes.rend(); ++i)
    OleCall(OleGetObject(attachments.get(), L"Item", {Variant(*i)}).get(), L"Delete");
  OleCall(attachments.get(), L"Add", {Variant(path), Variant(olByValue)});
  DeleteFileW(path.c_str());
  OleCall(mail.get(), L"Save");
}

}  // namespace

int main() {
  const ComApartment apartment;
  RemoveTree(DataFolder());
  standin::StandInOutlook outlook;
  const ComPtr<IDispatch> host = outlook.Application();
  ComPtr<IDTExtensibility2> addin;
  if (FAILED(NewPinvarroAddIn(addin)) || FAILED(addin->OnConnection(host.get(), ext_cm_AfterStartup, nullptr, nullptr)))
    return 1;
  CategoriesRegistered = true;
  Bstr ribbon(msrOutlookExplorer), markup;
  addin.query<IRibbonExtensibility>()->GetCustomUI(ribbon.get(), markup.put());
  const std::wstring xml = markup.str();
  const size_t label = xml.find(L"\" label=\"Add/Edit Note\"");
  const size_t idStart = xml.rfind(L"id=\"", label) + 4;
  const std::wstring addNoteId = xml.substr(idStart, label - idStart);

  struct Figures {
    int size;
    double command;
    double floor;
    double ratio;
    size_t calls;
    size_t floorCalls;
  };
  std::vector<Figures> figures;
  for (const int size : {1, 10, 100}) {
    const int runs = size == 100 ? 40 : 100;
    // Wine switches between states in which a window costs ten times more
    // or less: each run's command is set against the floor run right after
    // it, and the ratio is the median of those pairs'.
    std::vector<double> command, floor, ratios;
    size_t calls = 0, floorCalls = 0;
    // The first run of each size warms up and is not counted.
    for (int run = -1; run < runs; ++run) {
      outlook.ShowExplorer({MailWith(size)});
      outlook.ClearCalls();
      UiDriver driver;
      driver.Expect([](HWND editor) { ClickButton(editor, L"OK"); });
      const double elapsed = Millis([&] { InvokeRibbonCallback(addin.get(), L"OnAction", addNoteId); });
      calls = outlook.Calls().size();
      outlook.ShowExplorer({MailWith(size)});
      outlook.ClearCalls();
      const double direct = Millis([&] { DirectWork(host.get()); });
      floorCalls = outlook.Calls().size();
      if (run < 0) continue;
      command.push_back(elapsed);
      floor.push_back(direct);
      ratios.push_back(elapsed / direct);
    }
    figures.push_back({size, Median(command), Median(floor), Median(ratios), calls, floorCalls});
  }
  // What the floor leaves out: the editor laid out, shown and answered.
  std::vector<double> shown;
  for (int run = -1; run < 100; ++run) {
    TFrmNoteContent editor(nullptr);
    UiDriver driver;
    driver.Expect([](HWND window) { ClickButton(window, L"OK"); });
    const double elapsed = Millis([&] {
      editor.ApplyFinalLayout();
      editor.ShowModal();
    });
    if (run >= 0) shown.push_back(elapsed);
  }
  addin->OnDisconnection(ext_dm_HostShutdown, nullptr);
  RemoveTree(DataFolder());

  // Linear: from 10 to 100 attachments each one costs no more calls than
  // from 1 to 10, where a second note comes in besides.
  const double early = static_cast<double>(figures[1].calls - figures[0].calls) / 9;
  const double late = static_cast<double>(figures[2].calls - figures[1].calls) / 90;
  const double display = Median(shown);
  for (const Figures& f : figures) {
    std::printf(
        "bench: %d attachments: command %.3f ms, floor %.3f ms, ratio %.2f (median of the runs' ratios; target <= 2: "
        "%s; %.2f without the editor's display)\n",
        f.size, f.command, f.floor, f.ratio, f.ratio <= 2 ? "met" : "missed", (f.command - display) / f.floor);
  }
  std::printf("bench: the editor laid out, shown and answered alone: %.3f ms (in the command, not in the floor)\n",
              display);
  for (const Figures& f : figures)
    std::printf("bench: %d attachments: %zu Outlook calls (the floor's work: %zu calls)\n", f.size, f.calls,
                f.floorCalls);
  std::printf("bench: Outlook calls per added attachment: %.2f from 1 to 10, %.2f from 10 to 100 (target linear: %s)\n",
              early, late, late <= early ? "met" : "missed");
  return 0;
}
