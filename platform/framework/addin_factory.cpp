#include "platform/framework/addin_factory.h"

#include "platform/base/registry.h"

namespace {
constexpr DWORD kLoadAtStartup = 3;
}  // namespace

TadxFactory::TadxFactory(TComServer& server, TadxAddinCreator createAddin, const CLSID& classId,
                         TadxAddin::ModuleCreator createModule)
    : TComObjectFactory(server, classId), FCreateAddin(createAddin), FCreateModule(std::move(createModule)) {}

ComPtr<IUnknown> TadxFactory::CreateComObject() {
  // The factory lives as long as the server, so beyond every object.
  TadxAddin* addin = FCreateAddin(FCreateModule, [this] { return DefaultInterfaceTypeInfo(); });
  return ComPtr<IUnknown>::Attach(static_cast<IDTExtensibility2*>(addin));
}

void TadxFactory::UpdateRegistry(bool Register) {
  const std::wstring key = L"Software\\Microsoft\\Office\\Outlook\\AddIns\\" + ProgID();
  if (!Register) {
    DeleteRegTree(HKEY_LOCAL_MACHINE, key);
    DeleteRegTree(HKEY_CURRENT_USER, key);
    TComObjectFactory::UpdateRegistry(false);
    return;
  }
  TComObjectFactory::UpdateRegistry(true);
  if (!RegKeyExists(HKEY_CLASSES_ROOT, L"Outlook.Application")) return;
  // The module's settings decide the entries; making one runs no code of
  // the add-in beyond its description.
  const std::unique_ptr<TadxCOMAddInModule> module = FCreateModule();
  const unique_hkey addin =
      CreateRegKey(module->RegisterForAllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key, KEY_WRITE);
  WriteRegString(addin.get(), L"FriendlyName", module->AddInName);
  WriteRegString(addin.get(), L"Description", module->Description);
  WriteRegDword(addin.get(), L"LoadBehavior", kLoadAtStartup);
  WriteRegDword(addin.get(), L"CommandLineSafe", 0);
}
