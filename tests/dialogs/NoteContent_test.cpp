// The note editor as the user and the Add/Edit Note command meet it: a real
// window driven through its modal loop.
#include "addin/dialogs/DlgNoteContent.h"

#include <functional>

#include <gtest/gtest.h>

#include "addin/dialogs/NoteTimeStamp.h"
#include "platform/forms/application.h"
#include "platform/forms/message_dialog.h"
#include "tests/dialogs/control_geometry.h"
#include "tests/dialogs/locale_format_guard.h"
#include "tests/dialogs/show_modal.h"
#include "tests/support/ui_driver.h"

namespace {

std::wstring CurrentStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return NoteTimeStamp(now);
}

TEST(NoteEditor, OpensAsDescribed) {
  TFrmNoteContent editor(nullptr);
  ASSERT_EQ(96u, editor.Dpi());
  EXPECT_EQ(L"Enter your note", WindowText(editor.Handle()));
  EXPECT_EQ(535, editor.ClientWidth());
  EXPECT_EQ(382, editor.ClientHeight());
  EXPECT_EQ(244, editor.Left());
  EXPECT_EQ(219, editor.Top());
  const LONG style = GetWindowLongW(editor.Handle(), GWL_STYLE);
  EXPECT_EQ(static_cast<LONG>(WS_OVERLAPPEDWINDOW), style & WS_OVERLAPPEDWINDOW);

  const struct {
    const TWinControl* control;
    RECT bounds;
    const wchar_t* caption;
  } controls[] = {
      {editor.EditNoteMemo, {0, 0, 535, 237}, L""},
      {editor.BtnOK, {347, 251, 422, 276}, L"OK"},
      {editor.BtnCancel, {440, 251, 515, 276}, L"Cancel"},
      {editor.BtnTimeStamp, {20, 251, 118, 276}, L"Add Timestamp"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(WideToUtf8(c.control->Name()));
    ExpectBounds(c.bounds, *c.control);
    EXPECT_EQ(c.caption, c.control->Text());
  }
  EXPECT_EQ(mrOk, editor.BtnOK->ModalResult());
  EXPECT_EQ(mrCancel, editor.BtnCancel->ModalResult());
  for (const TButton* button : {editor.BtnOK, editor.BtnCancel, editor.BtnTimeStamp})
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongW(button->Handle(), GWL_STYLE) & BS_TYPEMASK) << "no default button";

  const HWND memo = editor.EditNoteMemo->Handle();
  const LONG memoStyle = GetWindowLongW(memo, GWL_STYLE);
  EXPECT_TRUE(memoStyle & ES_MULTILINE);
  EXPECT_TRUE(memoStyle & WS_VSCROLL);
  EXPECT_FALSE(memoStyle & (ES_AUTOHSCROLL | WS_HSCROLL)) << "words wrap at the right edge";
  EXPECT_EQ(RGB(255, 255, 205), ColorsOf(editor, WM_CTLCOLOREDIT, memo).background);
  EXPECT_EQ(RGB(255, 255, 255), ColorsOf(editor, WM_CTLCOLORBTN, editor.BtnOK->Handle()).background) << "white form";
  EXPECT_EQ(std::wstring(L"Arial"), FontOf(memo).lfFaceName);
  EXPECT_EQ(-13, FontOf(memo).lfHeight) << "10 points at 96 DPI";
  EXPECT_EQ(std::wstring(L"MS Sans Serif"), FontOf(editor.BtnOK->Handle()).lfFaceName);
  EXPECT_EQ(-11, FontOf(editor.BtnOK->Handle()).lfHeight);

  const auto icon = reinterpret_cast<HICON>(SendMessageW(editor.Handle(), WM_GETICON, ICON_SMALL, 0));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  EXPECT_EQ(16, bitmap.bmWidth);
  EXPECT_EQ(16, bitmap.bmHeight);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(NoteEditor, OkCancelAndTheCloseBoxGiveTheirResultsWithTheFocusInTheMemo) {
  const struct {
    const char* what;
    std::function<void(HWND)> close;
    int result;
  } cases[] = {
      {"OK", [](HWND w) { ClickButton(w, L"OK"); }, mrOk},
      {"Cancel", [](HWND w) { ClickButton(w, L"Cancel"); }, mrCancel},
      {"close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, mrCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFrmNoteContent editor(nullptr);
    bool memoFocused = false;
    EXPECT_EQ(c.result, ShowWith(editor, [&](HWND window) {
                memoFocused = editor.EditNoteMemo->Focused();
                c.close(window);
              }));
    EXPECT_TRUE(memoFocused) << "FormShow puts the focus into the memo";
  }
}

TEST(NoteEditor, EscapeFromAnyControlClosesWithCancel) {
  for (const wchar_t* name : {L"EditNoteMemo", L"BtnOK", L"BtnTimeStamp"}) {
    SCOPED_TRACE(WideToUtf8(name));
    TFrmNoteContent editor(nullptr);
    EXPECT_EQ(mrCancel, ShowWith(editor, [&](HWND) {
                TypeText(editor.EditNoteMemo->Handle(), L"draft");
                PressKey(editor.Control(name).Handle(), VK_ESCAPE);
              }));
    EXPECT_EQ(L"draft", editor.EditNoteMemo->Text()) << "the Escape character goes nowhere";
  }
}

TEST(NoteEditor, EnterStartsANewLineAndTheEditorStaysOpen) {
  TFrmNoteContent editor(nullptr);
  int resultAfterEnter = -1;
  bool visibleAfterEnter = false;
  EXPECT_EQ(mrOk, ShowWith(editor, [&](HWND window) {
              const HWND memo = editor.EditNoteMemo->Handle();
              TypeText(memo, L"first");
              PressKey(memo, VK_RETURN);
              ProcessMessages();
              TypeText(memo, L"second");
              resultAfterEnter = editor.ModalResult();
              visibleAfterEnter = IsWindowVisible(window);
              ClickButton(window, L"OK");
            }));
  EXPECT_EQ(mrNone, resultAfterEnter);
  EXPECT_TRUE(visibleAfterEnter);
  EXPECT_EQ((TStringList{L"first", L"second"}), editor.EditNoteMemo->Lines()) << "read back after OK";
}

TEST(NoteEditor, TabCyclesMemoOkCancelTimestamp) {
  TFrmNoteContent editor(nullptr);
  std::vector<HWND> visited;
  ShowWith(editor, [&](HWND window) {
    for (int i = 0; i < 4; ++i) {
      PressKey(GetFocus(), VK_TAB);
      ProcessMessages();
      visited.push_back(GetFocus());
    }
    ClickButton(window, L"Cancel");
  });
  EXPECT_EQ((std::vector<HWND>{editor.BtnOK->Handle(), editor.BtnCancel->Handle(), editor.BtnTimeStamp->Handle(),
                               editor.EditNoteMemo->Handle()}),
            visited);
}

// --- lines, as the Add/Edit Note command reads and fills them -------------

TEST(NoteEditorLines, AppendedNotesShowAsTheirLinesAndComeBackAsStored) {
  TFrmNoteContent editor(nullptr);
  TMemo& memo = *editor.EditNoteMemo;
  EXPECT_EQ(0, memo.LineCount());
  // Stored notes end their last line with CR LF.
  const std::wstring first = L"Call Anna  -  [kvz]\r\n\r\nabout the offer\r\n";
  memo.AddLines(first);
  memo.AddLines(L"Second note  -  [kvz]\nwith LF only\rand CR only");
  EXPECT_EQ((TStringList{L"Call Anna  -  [kvz]", L"", L"about the offer", L"Second note  -  [kvz]", L"with LF only",
                         L"and CR only"}),
            memo.Lines());
  EXPECT_EQ(6, memo.LineCount());
  EXPECT_EQ(L"about the offer", memo.Line(2));
  EXPECT_EQ(L"", memo.Line(6)) << "the empty line after the last break is there to write into";
  EXPECT_THROW(memo.Line(7), EListError);
  EXPECT_THROW(memo.Line(-1), EListError);

  // Saved and opened again, a note keeps its lines: no empty line creeps in.
  TFrmNoteContent reopened(nullptr);
  reopened.EditNoteMemo->AddLines(first);
  std::wstring saved;
  for (const auto& line : reopened.EditNoteMemo->Lines()) saved += line + L"\r\n";
  EXPECT_EQ(first, saved);
}

TEST(NoteEditorLines, TextTheUserEndedWithoutABreakGetsOneBeforeTheNextNote) {
  TFrmNoteContent editor(nullptr);
  editor.EditNoteMemo->SetText(L"typed");
  editor.EditNoteMemo->AddLines(L"added");
  EXPECT_EQ(L"typed\r\nadded", editor.EditNoteMemo->Text());
}

TEST(NoteEditorLines, AWideParagraphIsOneLinePerDisplayedLineWithNothingLost) {
  TFrmNoteContent editor(nullptr);
  std::wstring paragraph;
  for (int i = 0; i < 60; ++i) paragraph += L"word" + std::to_wstring(i) + L" ";
  paragraph += L"end";
  editor.EditNoteMemo->AddLines(paragraph);
  const TStringList lines = editor.EditNoteMemo->Lines();
  ASSERT_GT(lines.size(), 2u) << "the paragraph must wrap for this test";
  EXPECT_EQ(SendMessageW(editor.EditNoteMemo->Handle(), EM_GETLINECOUNT, 0, 0) - 1, static_cast<LRESULT>(lines.size()));
  std::wstring joined;
  for (const auto& line : lines) joined += line;
  EXPECT_EQ(paragraph, joined);
}

TEST(NoteEditorLines, ALongNoteIsNotCutAtTheEditsDefaultLimit) {
  TFrmNoteContent editor(nullptr);
  std::wstring note;
  for (int i = 0; i < 1500; ++i) note += L"line " + std::to_wstring(i) + L" of a note that goes on\r\n";
  ASSERT_GT(note.size(), 40000u);
  editor.EditNoteMemo->AddLines(note);
  EXPECT_EQ(note, editor.EditNoteMemo->Text());
  EXPECT_EQ(L"line 1499 of a note that goes on", editor.EditNoteMemo->Line(1499));
}

// --- the final layout -------------------------------------------------------

TEST(NoteEditorLayout, FinalLayoutShortensTheFormAndKeepsTheButtonsBelowTheMemo) {
  TFrmNoteContent editor(nullptr);
  const int designedHeight = editor.Height();
  editor.ApplyFinalLayout();
  EXPECT_EQ(designedHeight - 91, editor.Height());
  EXPECT_EQ(291, editor.ClientHeight());
  EXPECT_EQ(editor.Height() - 93, editor.EditNoteMemo->Height());
  EXPECT_EQ(535, editor.EditNoteMemo->Width());
  const int buttonsTop = editor.EditNoteMemo->Height() + 14;
  const struct {
    const TButton* button;
    int left;
  } buttons[] = {{editor.BtnOK, 347}, {editor.BtnCancel, 440}, {editor.BtnTimeStamp, 20}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(WideToUtf8(b.button->Name()));
    EXPECT_EQ(buttonsTop, b.button->Top());
    EXPECT_EQ(b.left, b.button->Left());
    EXPECT_LE(b.button->Top() + b.button->Height(), editor.ClientHeight()) << "the button is wholly visible";
  }

  // The user makes the window taller: the memo grows, the buttons follow
  // the bottom edge.
  const int memoHeight = editor.EditNoteMemo->Height();
  editor.SetBounds(editor.Left(), editor.Top(), editor.Width(), editor.Height() + 50);
  EXPECT_EQ(memoHeight + 50, editor.EditNoteMemo->Height());
  EXPECT_EQ(buttonsTop + 50, editor.BtnOK->Top());
  EXPECT_EQ(buttonsTop + 50, editor.BtnTimeStamp->Top());
}

// --- the timestamp -----------------------------------------------------------

struct StampRun {
  std::wstring stamp;  // the one inserted
  std::wstring text;
  DWORD selStart = 0xdeadbeef;
  DWORD selEnd = 0xdeadbeef;
  bool memoFocused = false;
};

// Shows an editor holding `text`, lets `place` set the caret or selection,
// clicks "Add Timestamp" `clicks` times and closes with OK. Runs again when
// the minute turned meanwhile, so that `stamp` is the one inserted.
StampRun RunTimestamp(const std::wstring& text, const std::function<void(HWND memo)>& place, int clicks = 1) {
  for (int attempt = 0;; ++attempt) {
    StampRun run;
    TFrmNoteContent editor(nullptr);
    editor.EditNoteMemo->SetText(text);
    run.stamp = CurrentStamp();
    ShowWith(editor, [&](HWND window) {
      const HWND memo = editor.EditNoteMemo->Handle();
      place(memo);
      for (int i = 0; i < clicks; ++i) ClickButton(window, L"Add Timestamp");
      SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&run.selStart), reinterpret_cast<LPARAM>(&run.selEnd));
      run.memoFocused = editor.EditNoteMemo->Focused();
      ClickButton(window, L"OK");
    });
    run.text = editor.EditNoteMemo->Text();
    if (run.stamp == CurrentStamp() || attempt == 2) return run;
  }
}

std::function<void(HWND)> Select(int start, int end) {
  return [=](HWND memo) { SetSelection(memo, start, end); };
}

TEST(NoteEditorTimestamp, GoesInAtTheEndOfTheSelectionAndLeavesTheCaretAfterIt) {
  // '#' stands for one stamp in the expected text.
  const struct {
    const char* what;
    const wchar_t* text;
    int selStart, selEnd;
    int clicks;
    const wchar_t* expected;
  } cases[] = {
      {"empty memo", L"", 0, 0, 1, L"#"},
      {"caret at the start of a line", L"abc\r\ndef", 5, 5, 1, L"abc\r\n#def"},
      {"caret inside a line", L"abc\r\ndef", 6, 6, 1, L"abc\r\nd#ef"},
      {"caret at the end of a line: the break stays after", L"abc\r\ndef\r\nghi", 8, 8, 1, L"abc\r\ndef#\r\nghi"},
      {"caret on the empty last line", L"abc\r\n", 5, 5, 1, L"abc\r\n#"},
      {"a selection keeps its text, the stamp follows it", L"abc def", 1, 5, 1, L"abc d#ef"},
      {"two clicks, two stamps in a row", L"note ", 5, 5, 2, L"note ##"},
      {"characters outside the ANSI code page stay", L"\u03A9\u03BC\u03AD\u03B3\u03B1 \u6F22\u5B57 \u2713\r\nnext", 5,
       5, 1, L"\u03A9\u03BC\u03AD\u03B3\u03B1# \u6F22\u5B57 \u2713\r\nnext"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StampRun run = RunTimestamp(c.text, Select(c.selStart, c.selEnd), c.clicks);
    std::wstring expected = c.expected;
    size_t caret = 0;
    for (size_t at; (at = expected.find(L'#')) != std::wstring::npos;) {
      expected.replace(at, 1, run.stamp);
      caret = at + run.stamp.size();
    }
    EXPECT_EQ(expected, run.text);
    EXPECT_EQ(caret, run.selStart);
    EXPECT_EQ(caret, run.selEnd) << "nothing selected";
    EXPECT_TRUE(run.memoFocused);
  }
}

TEST(NoteEditorTimestamp, TheRegionalTimeSeparatorIsUsed) {
  LocaleFormatGuard format(LOCALE_STIMEFORMAT, L"HH.mm.ss");
  const StampRun run = RunTimestamp(L"", Select(0, 0));
  ASSERT_EQ(run.stamp, run.text);
  EXPECT_EQ(L'.', run.text[run.text.size() - 4]) << WideToUtf8(run.text);
}

TEST(NoteEditorTimestamp, InAWrappedParagraphOnlyTheCaretsDisplayedLineChanges) {
  std::wstring paragraph;
  for (int i = 0; i < 60; ++i) paragraph += L"word" + std::to_wstring(i) + L" ";
  int caret = -1;
  std::wstring firstLineBefore;
  const StampRun run = RunTimestamp(paragraph, [&](HWND memo) {
    ASSERT_GT(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 2) << "the paragraph must wrap for this test";
    caret = static_cast<int>(SendMessageW(memo, EM_LINEINDEX, 1, 0)) + 3;
    SetSelection(memo, caret, caret);
  });
  ASSERT_GE(caret, 0);
  std::wstring expected = paragraph;
  expected.insert(static_cast<size_t>(caret), run.stamp);
  EXPECT_EQ(expected, run.text) << "no line break added, no other line touched";
  EXPECT_EQ(caret + run.stamp.size(), run.selStart);
}

TEST(NoteEditorTimestamp, TheCaretFollowsTheStampWhenItsLineWrapsAnew) {
  // A long word opens the second displayed line while the first has room to
  // spare: the stamp put in front of it moves up to the first line.
  TFrmNoteContent probe(nullptr);
  const HWND probeMemo = probe.EditNoteMemo->Handle();
  std::wstring filler;
  for (int i = 0; i < 200; ++i) filler += L"ab ";
  probe.EditNoteMemo->SetText(filler);
  const auto perLine = static_cast<int>(SendMessageW(probeMemo, EM_LINEINDEX, 1, 0));
  ASSERT_GT(perLine, 40);
  const std::wstring text = filler.substr(0, static_cast<size_t>(perLine / 6) * 3) +
                            std::wstring(static_cast<size_t>(perLine * 3 / 4), L'x') + L" end";
  const int longWordAt = perLine / 6 * 3;

  const StampRun run = RunTimestamp(text, [&](HWND memo) {
    ASSERT_EQ(longWordAt, SendMessageW(memo, EM_LINEINDEX, 1, 0)) << "the long word must open line 1";
    SetSelection(memo, longWordAt, longWordAt);
  });
  std::wstring expected = text;
  expected.insert(static_cast<size_t>(longWordAt), run.stamp);
  EXPECT_EQ(expected, run.text);
  EXPECT_EQ(longWordAt + run.stamp.size(), run.selStart) << "right after the stamp";

  probe.EditNoteMemo->SetText(expected);
  EXPECT_NE(longWordAt, SendMessageW(probeMemo, EM_LINEINDEX, 1, 0)) << "the case must really move line 1's start";
}

}  // namespace
