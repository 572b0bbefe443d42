#pragma once
// Shows a form modally while the UI driver answers it.
#include <utility>

#include "platform/forms/form.h"
#include "tests/support/ui_driver.h"

// The first handler gets the form, the others, in order, the boxes that it
// opens. Returns the modal result.
template <class... Handlers>
int ShowWith(TForm& form, Handlers&&... handlers) {
  UiDriver driver;
  (driver.Expect(std::forward<Handlers>(handlers)), ...);
  return form.ShowModal();
}
