#pragma once
// A mail's Categories text as Outlook reports it: category names separated
// by ",", blanks around a name not part of it. The note commands put the
// default category on a mail and take it off again; both go by whole names,
// so that a category "Work" neither hides behind nor eats into "Homework".
// Names compare without regard to case, by the user's locale.
#include <string>
#include <string_view>

// True when one of the names equals the category; an empty category is on
// no mail.
bool HasCategory(std::wstring_view categories, std::wstring_view category);

// The text with the category appended after ", " (alone when the text is
// empty); unchanged when the mail has it already or the category is empty.
std::wstring WithCategory(std::wstring_view categories, std::wstring_view category);

// The text without any name that equals the category. The other names keep
// their characters and order and are joined by ", "; when no name equals the
// category (or it is empty) the text comes back exactly as it was.
std::wstring WithoutCategory(std::wstring_view categories, std::wstring_view category);
