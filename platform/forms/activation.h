#pragma once
// The add-in creates every window of its own inside the activation context of
// its manifest (resource ISOLATIONAWARE_NOSTATICIMPORT_MANIFEST_RESOURCE_ID of
// the module), which asks for Common Controls 6.
// Outlook's own context is not ours to rely on; without this, real Windows
// gives the add-in's dialogs the old controls (Wine does not show the
// difference).
#include <windows.h>

// Activates the module's context for the scope's lifetime, on the calling
// thread. When the module carries no manifest it does nothing: the windows
// then get whatever controls the host's context gives.
class ActivationScope {
 public:
  ActivationScope();
  ~ActivationScope();
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};
