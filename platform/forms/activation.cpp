#include "platform/forms/activation.h"

#include "platform/base/handle.h"
#include "platform/base/module.h"

namespace {
struct ActCtxTraits {
  using type = HANDLE;
  static type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(type h) noexcept { ReleaseActCtx(h); }
};

// Created on first use rather than at load: DllMain must not read resources
// through the loader's own machinery. The manifest is not under the id that
// the loader reads for a DLL's static imports (none of ours needs it): there
// it would make the loader build this context while Outlook starts, which
// costs more than the add-in's whole start-up.
HANDLE ModuleContext() {
  static const UniqueHandle<ActCtxTraits> context = [] {
    ACTCTXW description{sizeof(description)};
    description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.hModule = ThisModule();
    description.lpResourceName = ISOLATIONAWARE_NOSTATICIMPORT_MANIFEST_RESOURCE_ID;
    return UniqueHandle<ActCtxTraits>(CreateActCtxW(&description));
  }();
  return context.get();
}
}  // namespace

ActivationScope::ActivationScope() {
  const HANDLE context = ModuleContext();
  if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_) != FALSE;
}

ActivationScope::~ActivationScope() {
  if (active_) DeactivateActCtx(0, cookie_);
}
