#include <gtest/gtest.h>

#include "addin/notes/MailCategories.h"

namespace {

struct CategoryCase {
  const wchar_t* categories;
  const wchar_t* category;
  const wchar_t* with;
  const wchar_t* without;
};

// Whole names only, blanks around a name ignored, case ignored; what stays
// keeps its characters, case and order.
TEST(MailCategories, GoByWholeNamesIgnoringCaseAndBlanks) {
  const CategoryCase cases[] = {
      {L"", L"C", L"C", L""},
      {L"A", L"C", L"A, C", L"A"},
      {L"C", L"C", L"C", L""},
      {L"A, C", L"C", L"A, C", L"A"},
      {L"C, A", L"C", L"C, A", L"A"},
      {L"A, C, B", L"C", L"A, C, B", L"A, B"},
      {L"A, C, B, C", L"C", L"A, C, B, C", L"A, B"},
      {L"C, A, C", L"C", L"C, A, C", L"A"},
      {L"A, B", L"C", L"A, B, C", L"A, B"},
      {L"Homework", L"Work", L"Homework, Work", L"Homework"},
      {L"Homework, Work", L"Work", L"Homework, Work", L"Homework"},
      {L"Work items", L"Work", L"Work items, Work", L"Work items"},
      {L"a, [pinvarro]", L"[Pinvarro]", L"a, [pinvarro]", L"a"},
      {L"A,C,B", L"C", L"A,C,B", L"A, B"},
      {L"  A ,\tC  , B ", L"C", L"  A ,\tC  , B ", L"A, B"},
      {L"A,, C", L"C", L"A,, C", L"A"},
      {L"\u03a3\u03b7\u03bc, C, \u4e2d\u6587 \U0001F4CC", L"C", L"\u03a3\u03b7\u03bc, C, \u4e2d\u6587 \U0001F4CC",
       L"\u03a3\u03b7\u03bc, \u4e2d\u6587 \U0001F4CC"},
      {L"\u03c3\u03b7\u03bc, B", L"\u03a3\u0397\u039c", L"\u03c3\u03b7\u03bc, B", L"B"},
      {L"A, C", L"", L"A, C", L"A, C"},
      {L"A, C", L"  ", L"A, C", L"A, C"},
      {L"", L"", L"", L""},
      // A default category of several names, as the category picker leaves it.
      {L"A", L"Work, Home", L"A, Work, Home", L"A"},
      {L"Work, A", L"Work, Home", L"Work, A, Home", L"A"},
      {L"home, Work", L"Work,Home", L"home, Work", L""},
      {L"A, B", L"Work, , Home", L"A, B, Work, Home", L"A, B"},
      {L"", L" ,Work", L"Work", L""},
  };
  for (const CategoryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "categories \"" << testing::PrintToString(std::wstring(c.categories))
                                    << "\", category " << testing::PrintToString(std::wstring(c.category)));
    EXPECT_EQ(c.with, WithCategory(c.categories, c.category));
    EXPECT_EQ(c.without, WithoutCategory(c.categories, c.category));
  }
}

}  // namespace
