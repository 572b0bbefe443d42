// Linked into every test program: what the UI driver finds wrong fails the
// running test.
#include <gtest/gtest.h>

#include "tests/support/ui_driver.h"

namespace {
const bool kReporterSet = [] {
  SetUiFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
  return true;
}();
}  // namespace
