// The note commands as the user meets them: the note editor written in,
// opened again, and the note deleted.
#include "host/transcript.h"
#include "host/user_session.h"
#include "platform/base/text.h"

namespace {

// What the user types into the memo ("\r" is the Enter key).
constexpr wchar_t kTyped[] = L"Call Anna about the Q3 figures.\rShe wants the draft by Friday.\r";

HWND Memo(HWND editor) { return FindWindowExW(editor, nullptr, L"Edit", nullptr); }

bool HasNote(const standin::Item& mail) {
  for (const auto& attachment : mail.attachments)
    if (ContainsText(attachment->displayName, L"[kvz]")) return true;
  return false;
}

// The message box's title, texts and buttons, as the user reads them.
void ShowBox(HWND box) {
  std::wstring texts;
  for (const std::wstring& text : StaticTexts(box)) texts += (texts.empty() ? L"" : L" ") + text;
  Say(L"A box \"" + WindowText(box) + L"\" asks: " + texts, 2);
  std::wstring buttons;
  for (const std::wstring& caption : ButtonCaptions(box)) buttons += L" [" + caption + L"]";
  Say(L"Buttons:" + buttons, 2);
}

}  // namespace

void UserSession::AddNote() {
  Step(L"Add/Edit Note: the user writes a note");
  Click(L"Add/Edit Note", {[this](HWND editor) {
          const HWND memo = Memo(editor);
          Say(L"The note editor \"" + WindowText(editor) + L"\" opens; its memo holds:", 2);
          Quote(WindowText(memo), 4);
          Say(L"The user types:", 2);
          Quote(kTyped, 4);
          TypeText(memo, kTyped);
          Say(L"The user clicks \"Add Timestamp\"; the memo holds:", 2);
          ClickButton(editor, L"Add Timestamp");
          note_ = WindowText(memo);
          Quote(note_, 4);
          Picture(L"note-editor", editor);
          Say(L"The user clicks \"OK\".", 2);
          ClickButton(editor, L"OK");
        }});
  const TStringList lines = SplitLines(note_);
  Check(lines.size() == 3 && lines[0] == SplitLines(kTyped)[0] && lines[2].size() >= 10,
        L"the memo does not hold the typed lines and a time stamp");
}

void UserSession::ReopenNote() {
  Step(L"Add/Edit Note again: the note as stored");
  const int saves = mail_->saveCount;
  const size_t attachments = mail_->attachments.size();
  std::wstring shown;
  Click(L"Add/Edit Note", {[&shown](HWND editor) {
          shown = WindowText(Memo(editor));
          Say(L"The note editor opens with the stored note, its marker on the first line:", 2);
          Quote(shown, 4);
          Say(L"The user clicks \"Cancel\".", 2);
          ClickButton(editor, L"Cancel");
        }});
  Check(SplitLines(shown) == StoredNote(), L"the editor does not show the stored note");
  Check(mail_->saveCount == saves && mail_->attachments.size() == attachments, L"Cancel changed the mail");
  Say(L"The mail is unchanged: " + std::to_wstring(mail_->attachments.size()) + L" attachments, categories " +
      mail_->categories + L".");
}

void UserSession::DeleteNote() {
  Step(L"Delete Note");
  Click(L"Delete Note", {[this](HWND box) {
          ShowBox(box);
          Picture(L"delete-note", box);
          Say(L"The user clicks \"Yes\".", 2);
          ClickButton(box, L"Yes");
        }});
  Say(L"Categories: " + mail_->categories);
  std::wstring names;
  for (const auto& attachment : mail_->attachments) names += (names.empty() ? L"" : L", ") + attachment->displayName;
  Say(L"Attachments: " + names);
  Check(!ContainsText(mail_->categories, L"[Pinvarro]"), L"the category [Pinvarro] is still on the mail");
  Check(!HasNote(*mail_), L"the note is still attached");
  Check(mail_->attachments.size() == 1, L"the mail lost its other attachment");
}
