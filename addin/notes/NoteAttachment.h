#pragma once
// A note is an Outlook note item attached by value to the mail. The add-in
// knows its own attachments by markers in the names that Outlook derives
// from the note's first line.
#include <string>

#include "addin/notes/TempFile.h"
#include "platform/base/com.h"
#include "platform/base/text.h"

// Appended to the note's first line unless the line holds kNoteMarkerCore.
extern const wchar_t* const kNoteMarker;          // "  -  [kvz]"
extern const wchar_t* const kNoteMarkerCore;      // "-  [kvz]"
extern const wchar_t* const kNoteFileMarker;      // "-  kvz.msg"
extern const wchar_t* const kNoteCategory;        // "[-kvz-]"
extern const char* const kNoteTempFileName;       // "noteItem.msg"

// The note text of the lines: the marker on the first line unless it holds
// one already, CR LF after every line. No lines give an empty text.
std::wstring BuildNoteText(const TStringList& lines);

// True when the attachment's display name holds "-  [kvz]" and its file name
// "-  kvz.msg", both without regard to case. The file name is read only when
// the display name passes.
bool IsNoteAttachment(IDispatch* attachment);

struct TNoteRead {
  // Declared first, so that it goes last: Outlook may hold the file while
  // the item reopened from it lives.
  TTempFile File;
  ComPtr<IDispatch> NoteItem;  // reopened from the attachment
  std::wstring Text;           // empty when the item is no note of ours
};

// Saves the attachment into the data folder, reopens it as an item, deletes
// the file and reads the note's text. An item without the note category or
// without text gives an empty text and gets its body emptied. The file is
// deleted on every way out; should Outlook still hold it, File tries again
// when the caller lets go of the result.
TNoteRead ReadNoteAttachment(IDispatch* application, IDispatch* attachment);

// The name under which an attachment is saved in the data folder: the
// reported file name reduced to a plain name that can neither leave the
// folder nor replace one of the add-in's own files.
std::wstring SafeAttachmentFileName(const std::wstring& reported);
