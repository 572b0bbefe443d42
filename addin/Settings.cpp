#include "addin/Settings.h"

std::string ButtonCaption;
std::string DefaultCategory;
bool UseCategoryDefault = true;
