#pragma once
// A world of the stand-in on a COM apartment of its own, per test.
#include <gtest/gtest.h>

#include "outlook/StandInOutlook.h"
#include "tests/outlook/late_bound.h"

// COM for the test's thread, apartment-threaded as on Outlook's UI thread.
class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

class StandInTest : public ::testing::Test {
 protected:
  IDispatch* App() const { return app_.get(); }

  ComApartment apartment_;
  standin::StandInOutlook outlook_;
  ComPtr<IDispatch> app_ = outlook_.Application();
};
