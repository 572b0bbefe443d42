#include "outlook/ItemFile.h"

#include <charconv>

#include "platform/base/text.h"

namespace standin {

namespace {

constexpr std::string_view kSignature = "Outlook stand-in item\r\n";

struct KindName {
  ItemKind kind;
  std::string_view name;
};
constexpr KindName kKindNames[] = {
    {ItemKind::Mail, "Mail"},
    {ItemKind::Note, "Note"},
    {ItemKind::Contact, "Contact"},
    {ItemKind::MeetingRequest, "MeetingRequest"},
};

void AppendField(std::string& out, std::string_view name, std::string_view value) {
  out.append(name).append(" ").append(std::to_string(value.size())).append("\r\n").append(value).append("\r\n");
}

// Takes the next field off the front of the bytes; false when they do not
// hold one.
bool TakeField(std::string_view& bytes, std::string_view& name, std::string_view& value) {
  const size_t blank = bytes.find(' ');
  const size_t end = bytes.find("\r\n");
  if (blank == std::string_view::npos || end == std::string_view::npos || blank > end) return false;
  size_t length = 0;
  const char* first = bytes.data() + blank + 1;
  const char* last = bytes.data() + end;
  if (first == last || std::from_chars(first, last, length).ptr != last) return false;
  name = bytes.substr(0, blank);
  bytes.remove_prefix(end + 2);
  if (bytes.size() < length + 2 || bytes.substr(length, 2) != "\r\n") return false;
  value = bytes.substr(0, length);
  bytes.remove_prefix(length + 2);
  return true;
}

bool ForbiddenInFileName(wchar_t c) {
  return c < 32 || std::wstring_view(L"\\/:*?\"<>|[]").find(c) != std::wstring_view::npos;
}

}  // namespace

std::string WriteItemFile(const Item& item) {
  std::string out(kSignature);
  for (const auto& [kind, name] : kKindNames)
    if (kind == item.kind) AppendField(out, "Kind", name);
  AppendField(out, "Subject", WideToUtf8(item.subject));
  AppendField(out, "Body", WideToUtf8(item.body));
  AppendField(out, "Categories", WideToUtf8(item.categories));
  return out;
}

std::optional<Item> ReadItemFile(std::string_view bytes) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  bytes.remove_prefix(kSignature.size());
  Item item;
  bool kindFound = false;
  std::string_view name, value;
  while (!bytes.empty()) {
    if (!TakeField(bytes, name, value)) return std::nullopt;
    if (name == "Kind") {
      for (const auto& [kind, kindName] : kKindNames) {
        if (kindName != value) continue;
        item.kind = kind;
        kindFound = true;
      }
    } else if (name == "Subject") {
      item.subject = Utf8ToWide(value);
    } else if (name == "Body") {
      item.body = Utf8ToWide(value);
    } else if (name == "Categories") {
      item.categories = Utf8ToWide(value);
    }
  }
  if (!kindFound) return std::nullopt;
  return item;
}

std::wstring NoteSubject(std::wstring_view body) { return std::wstring(body.substr(0, body.find_first_of(L"\r\n"))); }

AttachmentNames AttachedItemNames(std::wstring_view subject) {
  AttachmentNames names{subject.empty() ? L"Untitled" : std::wstring(subject)};
  for (const wchar_t c : names.displayName)
    if (!ForbiddenInFileName(c)) names.fileName += c;
  names.fileName += L".msg";
  return names;
}

}  // namespace standin
