#include <gtest/gtest.h>

#include "addin/notes/NoteAttachment.h"

namespace {

TEST(NoteText, MarkerGoesOnTheFirstLineOnceAndEveryLineEndsInCrLf) {
  const struct { TStringList lines; const wchar_t* expected; } cases[] = {
      {{}, L""},
      {{L"Call Anna"}, L"Call Anna  -  [kvz]\r\n"},
      {{L"Call Anna  -  [kvz]", L"at 10"}, L"Call Anna  -  [kvz]\r\nat 10\r\n"},
      {{L"marker -  [KVZ] in the middle"}, L"marker -  [KVZ] in the middle\r\n"},
      {{L"one blank - [kvz]"}, L"one blank - [kvz]  -  [kvz]\r\n"},
      {{L"", L"second"}, L"  -  [kvz]\r\nsecond\r\n"},
      {{L"first", L"-  [kvz] only later"}, L"first  -  [kvz]\r\n-  [kvz] only later\r\n"},
      {{L"\u03a3\u03b7\u03bc\u03b5\u03af\u03c9\u03c3\u03b7 \u2603 \U0001F4CC"},
       L"\u03a3\u03b7\u03bc\u03b5\u03af\u03c9\u03c3\u03b7 \u2603 \U0001F4CC  -  [kvz]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    EXPECT_EQ(c.expected, BuildNoteText(c.lines));
  }
}

TEST(NoteText, SavedAttachmentNamesStayPlainNamesInTheDataFolder) {
  const struct {
    std::wstring reported;
    std::wstring saved;
  } cases[] = {
      {L"Call Anna  -  kvz.msg", L"Call Anna  -  kvz.msg"},
      {L"..\\..\\evil.msg", L"evil.msg"},
      {L"../../evil.msg", L"evil.msg"},
      {L"C:\\Windows\\win.ini", L"win.ini"},
      {L"C:evil.msg", L"evil.msg"},
      {L"\\\\server\\share\\x.msg", L"x.msg"},
      {L"..", L"note.msg"},
      {L"", L"note.msg"},
      {L"x.msg. . ", L"x.msg"},
      {L"a<b>c|d?e*f\"g.msg", L"abcdefg.msg"},
      {L"CON", L"note_CON"},
      {L"com1.msg", L"note_com1.msg"},
      {L"COM10.msg", L"COM10.msg"},
      {L"CON .msg", L"note_CON .msg"},
      {L"NUL  .x-  kvz.msg", L"note_NUL  .x-  kvz.msg"},
      {L"COM1 .txt", L"note_COM1 .txt"},
      {L"lpt9 . .msg", L"note_lpt9 . .msg"},
      {L" aux.msg", L"note_ aux.msg"},
      {L"nul.tar.gz", L"note_nul.tar.gz"},
      {L"CON\t.msg", L"note_CON.msg"},
      {L"COM\u00B9.msg", L"note_COM\u00B9.msg"},
      {L"com\u00B2", L"note_com\u00B2"},
      {L"COM\u00B3 .msg", L"note_COM\u00B3 .msg"},
      {L"LPT\u00B9.msg", L"note_LPT\u00B9.msg"},
      {L"lpt\u00B2.msg", L"note_lpt\u00B2.msg"},
      {L"LPT\u00B3", L"note_LPT\u00B3"},
      {L"COM\u2074.msg", L"COM\u2074.msg"},
      {L"COM0.msg", L"note_COM0.msg"},
      {L"conin$.msg", L"note_conin$.msg"},
      {L"CONOUT$ .msg", L"note_CONOUT$ .msg"},
      {L"CLOCK$", L"note_CLOCK$"},
      {L"CONSOLE.msg", L"CONSOLE.msg"},
      {L"CON-notes.msg", L"CON-notes.msg"},
      {L"pinvarro.XML", L"note_pinvarro.XML"},
      {L"PinvarroLogFile.txt", L"note_PinvarroLogFile.txt"},
      {L"PinvarroLogFile.txt_Old.txt", L"note_PinvarroLogFile.txt_Old.txt"},
      {L"noteItem.msg", L"note_noteItem.msg"},
      {L"PINVAR~1.TXT", L"PINVAR_1.TXT"},
      {L"x -  kvz.msg\\PINVAR~2.TXT", L"PINVAR_2.TXT"},
      {L"x -  kvz.msg:PINVAR~1.TXT", L"PINVAR_1.TXT"},
      {L"\u65e5\u672c -  kvz.msg", L"\u65e5\u672c -  kvz.msg"},
      {std::wstring(300, L'x') + L"  -  kvz.msg", std::wstring(96, L'x') + L".msg"},
      {std::wstring(300, L'y'), std::wstring(100, L'y')},
      {L"\xd83d half.msg", L"_ half.msg"},
      {L"low \xdc4c.msg", L"low _.msg"},
      {L"swapped \xdc4c\xd83d.msg", L"swapped __.msg"},
      {L"pair \xd83d\xdccc.msg", L"pair \xd83d\xdccc.msg"},
      {std::wstring(95, L'z') + L"\U0001F4CC\U0001F4CC" + std::wstring(200, L'z') + L".msg",
       std::wstring(95, L'z') + L".msg"},
      {L"CON" + std::wstring(200, L' ') + L".msg", L"note_CON" + std::wstring(93, L' ') + L".msg"},
      {std::wstring(300, L'w') + L"." + std::wstring(20, L'e'), std::wstring(100, L'w')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reported));
    EXPECT_EQ(c.saved, SafeAttachmentFileName(c.reported));
  }
}

}  // namespace
