#pragma once
// The add-in's three settings. They belong to no module: they live as long
// as the DLL, so a module that Outlook connects again sees what the last one
// left, and the options dialog reads and writes them directly. The
// configuration file keeps them between runs.
#include <string>

// The main button's caption (ANSI code page); empty when the DLL loads.
extern std::string ButtonCaption;
// The category that noted mails receive (ANSI code page); empty when the
// DLL loads.
extern std::string DefaultCategory;
// Whether noted mails receive it; true when the DLL loads.
extern bool UseCategoryDefault;
