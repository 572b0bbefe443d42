#pragma once
// The class factory of an add-in: it makes the add-in objects, hands each
// the module class from which it makes a module per connection, and adds
// Outlook's add-in key to the class's registration.
#include <memory>

#include "platform/framework/addin_object.h"
#include "platform/framework/com_server.h"

// Makes an add-in object of one class, holding one reference.
using TadxAddinCreator = TadxAddin* (*)(TadxAddin::ModuleCreator createModule, TadxAddin::TypeInfoSource typeInfo);

template <class T>
TadxAddin* CreateAddin(TadxAddin::ModuleCreator createModule, TadxAddin::TypeInfoSource typeInfo) {
  return new T(std::move(createModule), std::move(typeInfo));
}

template <class T>
std::unique_ptr<TadxCOMAddInModule> CreateModule() {
  return std::make_unique<T>();
}

class TadxFactory : public TComObjectFactory {
 public:
  TadxFactory(TComServer& server, TadxAddinCreator createAddin, const CLSID& classId,
              TadxAddin::ModuleCreator createModule);

  // Besides the class's entries: where Outlook is registered on the
  // machine, its add-in key Software\Microsoft\Office\Outlook\AddIns\<ProgID>
  // with the module's name and description, loading at Outlook's start and
  // not for command-line use; under the machine's hive when the module
  // registers for all users. Removal takes the key from both hives.
  void UpdateRegistry(bool Register) override;

 protected:
  ComPtr<IUnknown> CreateComObject() override;

 private:
  TadxAddinCreator FCreateAddin;
  TadxAddin::ModuleCreator FCreateModule;
};
