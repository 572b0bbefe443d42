#include <gtest/gtest.h>

#include "addin/notes/MailCategories.h"

namespace {

struct CategoryCase {
  const wchar_t* categories;
  const wchar_t* category;
  bool has;
  const wchar_t* with;
  const wchar_t* without;
};

// Whole names only, blanks around a name ignored, case ignored; what stays
// keeps its characters, case and order.
TEST(MailCategories, GoByWholeNamesIgnoringCaseAndBlanks) {
  const CategoryCase cases[] = {
      {L"", L"C", false, L"C", L""},
      {L"A", L"C", false, L"A, C", L"A"},
      {L"C", L"C", true, L"C", L""},
      {L"A, C", L"C", true, L"A, C", L"A"},
      {L"C, A", L"C", true, L"C, A", L"A"},
      {L"A, C, B", L"C", true, L"A, C, B", L"A, B"},
      {L"A, C, B, C", L"C", true, L"A, C, B, C", L"A, B"},
      {L"C, A, C", L"C", true, L"C, A, C", L"A"},
      {L"A, B", L"C", false, L"A, B, C", L"A, B"},
      {L"Homework", L"Work", false, L"Homework, Work", L"Homework"},
      {L"Homework, Work", L"Work", true, L"Homework, Work", L"Homework"},
      {L"Work items", L"Work", false, L"Work items, Work", L"Work items"},
      {L"a, [pinvarro]", L"[Pinvarro]", true, L"a, [pinvarro]", L"a"},
      {L"A,C,B", L"C", true, L"A,C,B", L"A, B"},
      {L"  A ,\tC  , B ", L"C", true, L"  A ,\tC  , B ", L"A, B"},
      {L"A,, C", L"C", true, L"A,, C", L"A"},
      {L"\u03a3\u03b7\u03bc, C, \u4e2d\u6587 \U0001F4CC", L"C", true, L"\u03a3\u03b7\u03bc, C, \u4e2d\u6587 \U0001F4CC",
       L"\u03a3\u03b7\u03bc, \u4e2d\u6587 \U0001F4CC"},
      {L"\u03c3\u03b7\u03bc, B", L"\u03a3\u0397\u039c", true, L"\u03c3\u03b7\u03bc, B", L"B"},
      {L"A, C", L"", false, L"A, C", L"A, C"},
      {L"A, C", L"  ", false, L"A, C", L"A, C"},
      {L"", L"", false, L"", L""},
  };
  for (const CategoryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "categories \"" << testing::PrintToString(std::wstring(c.categories))
                                    << "\", category " << testing::PrintToString(std::wstring(c.category)));
    EXPECT_EQ(c.has, HasCategory(c.categories, c.category));
    EXPECT_EQ(c.with, WithCategory(c.categories, c.category));
    EXPECT_EQ(c.without, WithoutCategory(c.categories, c.category));
  }
}

}  // namespace
