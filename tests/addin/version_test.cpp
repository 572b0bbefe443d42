// Outlook's version, detected once per process from Outlook's registration.
// Each test runs in a process of its own (see CMakeLists.txt).
#include <string>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/OLPinvarro.h"
#include "addin/Settings.h"
#include "outlook/OutlookRegistration.h"
#include "platform/base/files.h"
#include "platform/base/registry.h"
#include "tests/addin/new_addin.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/test_support.h"

namespace {

class VersionDetection : public StandInTest {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    ASSERT_EQ(S_OK, NewPinvarroAddIn(addin_));
  }
  void TearDown() override {
    standin::UnregisterOutlookClass();
    RemoveTree(DataFolder());
  }

  // One connection while Outlook runs: its start-up happens at once.
  void ConnectAndDisconnect() {
    ASSERT_EQ(S_OK, addin_->OnConnection(App(), ext_cm_AfterStartup, nullptr, nullptr));
    ASSERT_EQ(S_OK, addin_->OnDisconnection(ext_dm_UserClosed, nullptr));
  }

  ComPtr<IDTExtensibility2> addin_;
};

TEST_F(VersionDetection, NoRegistrationMeansNotOutlook2003) {
  standin::UnregisterOutlookClass();
  ConnectAndDisconnect();
  EXPECT_TRUE(OutlookVersionChecked);
  EXPECT_FALSE(IsOutlook2003);
  EXPECT_TRUE(FileExists(DataFolder() + "\\Pinvarro.xml")) << "the configuration is still written back";
}

TEST_F(VersionDetection, Office11InAnyCaseMeansOutlook2003) {
  standin::RegisterOutlookClass(L"c:\\program files\\microsoft office\\office11\\outlook.exe");
  ConnectAndDisconnect();
  EXPECT_TRUE(IsOutlook2003);
}

TEST_F(VersionDetection, Office16MeansNotOutlook2003) {
  standin::RegisterOutlookClass(L"C:\\Program Files\\Microsoft Office\\root\\Office16\\OUTLOOK.EXE");
  ConnectAndDisconnect();
  EXPECT_FALSE(IsOutlook2003);
}

TEST_F(VersionDetection, AnUnreadableServerPathMeansNotOutlook2003) {
  standin::RegisterOutlookClass(standin::OutlookVersion::Outlook2003);
  wchar_t clsid[40];
  StringFromGUID2(standin::CLSID_StandInApplication, clsid, 40);
  const unique_hkey server =
      CreateRegKey(HKEY_LOCAL_MACHINE, std::wstring(L"Software\\Classes\\CLSID\\") + clsid + L"\\LocalServer32");
  WriteRegDword(server.get(), L"", 11);
  ConnectAndDisconnect();
  EXPECT_TRUE(OutlookVersionChecked);
  EXPECT_FALSE(IsOutlook2003);
  EXPECT_TRUE(FileExists(DataFolder() + "\\Pinvarro.xml")) << "the configuration is still read and written back";
}

TEST_F(VersionDetection, ASecondConnectionReadsTheFileAgainButNotTheRegistry) {
  standin::RegisterOutlookClass(L"C:\\Program Files\\Microsoft Office\\Office11\\OUTLOOK.EXE");
  ConnectAndDisconnect();
  ASSERT_TRUE(IsOutlook2003);
  standin::RegisterOutlookClass(L"C:\\Program Files\\Microsoft Office\\root\\Office16\\OUTLOOK.EXE");
  const std::string file = DataFolder() + "\\Pinvarro.xml";
  WriteFileBytes(file, "<config><setup><CategoryStringDef>[Second]</CategoryStringDef></setup></config>");
  ConnectAndDisconnect();
  EXPECT_TRUE(IsOutlook2003);
  EXPECT_EQ("[Second]", DefaultCategory);
  EXPECT_TRUE(ReadFileBytes(file).starts_with(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!--Pinvarro configuration - DO NOT MODIFY-->"))
      << "written back";
}

}  // namespace
