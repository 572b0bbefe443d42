#include "addin/notes/MailCategories.h"

#include <vector>

#include "platform/text.h"

namespace {
std::wstring_view TrimBlanks(std::wstring_view name) {
  const size_t first = name.find_first_not_of(L" \t");
  if (first == std::wstring_view::npos) return {};
  return name.substr(first, name.find_last_not_of(L" \t") - first + 1);
}

std::vector<std::wstring_view> SplitNames(std::wstring_view categories) {
  std::vector<std::wstring_view> names;
  for (size_t start = 0;;) {
    const size_t comma = categories.find(L',', start);
    names.push_back(TrimBlanks(categories.substr(start, comma - start)));
    if (comma == std::wstring_view::npos) return names;
    start = comma + 1;
  }
}
}  // namespace

bool HasCategory(std::wstring_view categories, std::wstring_view category) {
  const std::wstring wanted = UpperCase(TrimBlanks(category));
  if (wanted.empty()) return false;
  for (std::wstring_view name : SplitNames(categories))
    if (UpperCase(name) == wanted) return true;
  return false;
}

std::wstring WithCategory(std::wstring_view categories, std::wstring_view category) {
  if (TrimBlanks(category).empty() || HasCategory(categories, category)) return std::wstring(categories);
  if (categories.empty()) return std::wstring(category);
  return std::wstring(categories) + L", " + std::wstring(category);
}

std::wstring WithoutCategory(std::wstring_view categories, std::wstring_view category) {
  if (!HasCategory(categories, category)) return std::wstring(categories);
  const std::wstring unwanted = UpperCase(TrimBlanks(category));
  std::wstring kept;
  for (std::wstring_view name : SplitNames(categories)) {
    if (name.empty() || UpperCase(name) == unwanted) continue;
    if (!kept.empty()) kept += L", ";
    kept += name;
  }
  return kept;
}
