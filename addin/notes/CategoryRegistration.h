#pragma once
// Making Outlook know the add-in's category, so that it shows in Outlook's
// category lists and noted mails can be found by it. Outlook 2003 keeps one
// list in the registry; later versions keep one per store. Both routines
// leave an empty category alone and raise on every other failure; the
// caller decides what a failure means.
#include <string>

// Outlook 2003: puts the category (ANSI code page) in front of the "MasterList"
// value of HKCU\Software\Microsoft\Office\11.0\Outlook\Categories unless one
// of the list's entries already is that name, letter case aside. Creates the
// key with an empty list when it is missing; leaves a list that is not
// REG_BINARY, or cannot be queried, untouched.
void AddCategoryToMasterList(const std::string& category);

// Later versions: adds the category, yellow, to the category list of every
// store of the running Outlook (started when none runs) that has no entry of
// that name, letter case aside.
void AddCategoryToStores(const std::string& category);
