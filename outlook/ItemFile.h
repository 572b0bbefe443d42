#pragma once
// The stand-in's item file, which NoteItem.SaveAs writes and
// CreateItemFromTemplate reads, and the names Outlook gives an item file
// when it is attached.
//
// The format keeps every character: a signature line, then for each field
// its name, a blank, its length in bytes, CR LF, its UTF-8 text and CR LF.
#include <optional>
#include <string>
#include <string_view>

#include "outlook/StandInOutlook.h"

namespace standin {

// The bytes of an item file holding the item's kind, subject, body and
// categories (attachments are not kept).
std::string WriteItemFile(const Item& item);
// The item a file holds; nothing when the bytes are not an item file.
std::optional<Item> ReadItemFile(std::string_view bytes);

// A note's subject: its body up to the first CR or LF.
std::wstring NoteSubject(std::wstring_view body);

struct AttachmentNames {
  std::wstring displayName;
  std::wstring fileName;
};
// An attached item is shown under its subject ("Untitled" when empty) and
// stored under the subject without the characters that cannot stand in a
// Windows file name, nor "[" and "]", followed by ".msg":
// "Call Anna  -  [kvz]" gives "Call Anna  -  kvz.msg".
AttachmentNames AttachedItemNames(std::wstring_view subject);

}  // namespace standin
