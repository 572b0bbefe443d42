#include "addin/QdExternalDefs.h"

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/text.h"

const char ProductName[] = "Pinvarro";

namespace {
const char ProductShortName[] = "Pinvarro";
}  // namespace

std::string FormatProductText(const std::string& text) {
  try {
    return WideToAnsi(FormatText(AnsiToWide(text), {AnsiToWide(ProductName), AnsiToWide(ProductShortName),
                                                    L"Pinvarro", L"NoValue"}));
  } catch (const Exception&) {
    return text;
  }
}
