#include "addin/notes/NoteAttachment.h"

#include <cwchar>

#include "addin/DataFolder.h"
#include "addin/notes/OleAccess.h"

const wchar_t* const kNoteMarker = L"  -  [kvz]";
const wchar_t* const kNoteMarkerCore = L"-  [kvz]";
const wchar_t* const kNoteFileMarker = L"-  kvz.msg";
const wchar_t* const kNoteCategory = L"[-kvz-]";
const char* const kNoteTempFileName = "noteItem.msg";

std::wstring BuildNoteText(const TStringList& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i == 0 && !ContainsText(lines[i], kNoteMarkerCore)) text += kNoteMarker;
    text += L"\r\n";
  }
  return text;
}

bool IsNoteAttachment(IDispatch* attachment) {
  if (!ContainsText(OleGet(attachment, L"DisplayName").AsString(), kNoteMarkerCore)) return false;
  return ContainsText(OleGet(attachment, L"FileName").AsString(), kNoteFileMarker);
}

namespace {
// Windows takes a name for a device by what stands before its first dot,
// blanks around it aside: "CON .msg" and "nul.tar.gz" are devices, and so
// are COM and LPT with a digit or a superscript one, two or three.
bool IsReservedDeviceName(const std::wstring& name) {
  const std::wstring before = name.substr(0, name.find(L'.'));
  const size_t first = before.find_first_not_of(L' ');
  if (first == std::wstring::npos) return false;
  const std::wstring stem = UpperCase(before.substr(first, before.find_last_not_of(L' ') - first + 1));
  static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
  for (const wchar_t* device : devices)
    if (stem == device) return true;
  if (stem.size() != 4 || (stem.rfind(L"COM", 0) != 0 && stem.rfind(L"LPT", 0) != 0)) return false;
  const wchar_t digit = stem[3];
  return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool IsOwnFileName(const std::wstring& name) {
  static const wchar_t* const own[] = {L"Pinvarro.xml", L"PinvarroLogFile.txt", L"PinvarroLogFile.txt_Old.txt",
                                       L"noteItem.msg"};
  const std::wstring upper = UpperCase(name);
  for (const wchar_t* file : own)
    if (upper == UpperCase(file)) return true;
  return false;
}
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Half of a surrogate pair without its other half beside it.
bool IsLoneSurrogate(const std::wstring& text, size_t i) {
  if (IsHighSurrogate(text[i])) return i + 1 == text.size() || !IsLowSurrogate(text[i + 1]);
  if (IsLowSurrogate(text[i])) return i == 0 || !IsHighSurrogate(text[i - 1]);
  return false;
}

// Outlook names a note's file after its first line, which may be longer
// than a file name can be or than the data folder's path leaves room for.
// The saved copy only has to be opened again: the name is cut, its
// extension kept.
std::wstring Shortened(const std::wstring& name) {
  constexpr size_t kMaxLength = 100;
  if (name.size() <= kMaxLength) return name;
  const size_t dot = name.rfind(L'.');
  const std::wstring extension = dot != std::wstring::npos && name.size() - dot <= 16 ? name.substr(dot) : L"";
  std::wstring stem = name.substr(0, kMaxLength - extension.size());
  // Half a surrogate pair is no character.
  if (IsHighSurrogate(stem.back())) stem.pop_back();
  return stem + extension;
}
}  // namespace

std::wstring SafeAttachmentFileName(const std::wstring& reported) {
  // Whatever stands before the last separator or drive colon is a path, not
  // a name.
  const size_t separator = reported.find_last_of(L"\\/:");
  const std::wstring name = separator == std::wstring::npos ? reported : reported.substr(separator + 1);
  std::wstring clean;
  for (size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    // A tilde could spell the short (8.3) alias of one of our own files,
    // such as PINVAR~1.TXT for the log; half a surrogate pair is no
    // character that every file system takes.
    if (c == L'~' || IsLoneSurrogate(name, i))
      clean += L'_';
    else if (c >= 32 && !wcschr(L"<>\"|?*", c))
      clean += c;
  }
  clean = Shortened(clean);
  // Windows drops trailing dots and blanks, so "x.msg." would be "x.msg"
  // and ".." would be the folder above.
  while (!clean.empty() && (clean.back() == L'.' || clean.back() == L' ')) clean.pop_back();
  if (clean.empty()) return L"note.msg";
  if (IsReservedDeviceName(clean) || IsOwnFileName(clean)) return L"note_" + clean;
  return clean;
}

TNoteRead ReadNoteAttachment(IDispatch* application, IDispatch* attachment) {
  const std::wstring folder = AnsiToWide(EnsureDataFolder());
  TNoteRead read;
  read.File = TTempFile(folder + L"\\" + SafeAttachmentFileName(OleGet(attachment, L"FileName").AsString()));
  OleCall(attachment, L"SaveAsFile", {Variant(read.File.Path())});
  read.NoteItem = OleGetObject(application, L"CreateItemFromTemplate", {Variant(read.File.Path())});
  read.File.Delete();

  const std::wstring body = OleGet(read.NoteItem.get(), L"Body").AsString();
  if (!body.empty() && ContainsText(OleGet(read.NoteItem.get(), L"Categories").AsString(), kNoteCategory)) {
    read.Text = body;
  } else {
    OlePut(read.NoteItem.get(), L"Body", Variant(L""));
  }
  return read;
}
