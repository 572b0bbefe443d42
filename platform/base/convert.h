#pragma once
// Text to value conversions in the platform's manner.
#include <string_view>

// A number under the user's locale settings gives false for zero and true
// for any other value; otherwise "True" or "False" in any letter case. Any
// other text raises EConvertError "'<text>' is not a valid boolean value",
// quoting at most the text's first 100 characters followed by an ellipsis.
bool StrToBool(std::wstring_view text);
