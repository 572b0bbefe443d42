#pragma once
// The product's name and the formatter of texts that name it.
#include <string>

extern const char ProductName[];

// Formats the text with the product's name as arguments 0 to 2 and "NoValue"
// as argument 3 ("About %0:s" gives "About Pinvarro"); a text that does not
// format comes back unchanged.
std::string FormatProductText(const std::string& text);
