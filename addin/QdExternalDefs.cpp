#include "addin/QdExternalDefs.h"

#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/base/text.h"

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
