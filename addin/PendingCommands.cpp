// Commands whose work comes with later parts of the add-in. Until then their
// clicks say so in the framework's error box rather than seem to work.
#include "addin/AddInModule.h"
#include "addin/Settings.h"

namespace {
[[noreturn]] void RaiseNotAvailable(const wchar_t* command) {
  throw Exception(std::wstring(L"The command \"") + command + L"\" is not available yet.");
}
}  // namespace

void TAddInModule::Configure() {
  if (ButtonCaption.empty()) ButtonCaption = "Pinvarro";
  RaiseNotAvailable(L"Options");
}

void TAddInModule::ShowAbout() { RaiseNotAvailable(L"About"); }
