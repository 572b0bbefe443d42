// The stand-in's item file: what it keeps and what it refuses to read.
#include "outlook/ItemFile.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"

using namespace standin;

namespace {

// Each case is written and then read back, and every field must survive exactly: non-BMP
// characters, CRLFs, doubled spaces, and text shaped like field headers. The last case checks that
// "Body 4\r\n" inside a value is read as content, not as a new field.
TEST(ItemFile, KeepsKindSubjectBodyAndCategoriesExactly) {
  const struct {
    const char* name;
    ItemKind kind;
    std::wstring subject, body, categories;
  } cases[] = {
      {"note", ItemKind::Note, L"", L"Call Anna  -  [kvz]\r\nΕλληνικά 中文 😀\r\n", L"[-kvz-]"},
      {"empty note", ItemKind::Note, L"", L"", L""},
      {"mail", ItemKind::Mail, L"Figures", L"", L"Red, Blue"},
      {"field markers inside the text", ItemKind::Contact, L"Body 4\r\nx", L"\r\nCategories 0\r\n\r\n", L" 1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Item item;
    item.kind = c.kind;
    item.subject = c.subject;
    item.body = c.body;
    item.categories = c.categories;
    // ReadItemFile returns something that tests false when it refuses, and otherwise gives access
    // to the item.
    const auto read = ReadItemFile(WriteItemFile(item));
    ASSERT_TRUE(read);
    EXPECT_EQ(c.kind, read->kind);
    EXPECT_EQ(c.subject, read->subject);
    EXPECT_EQ(c.body, read->body);
    EXPECT_EQ(c.categories, read->categories);
  }
}

TEST(ItemFile, RefusesBytesThatAreNoItemFile) {
  Item note;
  note.kind = ItemKind::Note;
  note.body = L"text";
  const std::string good = WriteItemFile(note);
  // Offset of the Kind field, used below to cut it out or replace it.
  const size_t kind = good.find("Kind");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"other file", "%PDF-1.4\r\n"},
      {"cut in a field", good.substr(0, good.size() - 3)},
      {"length too long", good.substr(0, good.rfind("Categories")) + "Categories 9\r\nab\r\n"},
      {"length not a number", good.substr(0, good.rfind("Categories")) + "Categories x\r\n\r\n"},
      {"no kind", good.substr(0, kind) + good.substr(good.find("Subject"))},
      {"unknown kind", good.substr(0, kind) + "Kind 4\r\nTask\r\n" + good.substr(good.find("Subject"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadItemFile(c.bytes));
  }
}

}  // namespace
