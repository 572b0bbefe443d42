#pragma once
#include <string>

// The add-in's data folder: the user's local application-data folder and
// "\Pinvarro". Creates it with any missing parents when it is missing; a
// failure shows later, when a file in it cannot be created or opened.
std::string EnsureDataFolder();
