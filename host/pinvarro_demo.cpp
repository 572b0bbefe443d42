// Plays Outlook for Pinvarro.dll from the command line: registers the DLL
// with the system's regsvr32 as its installer would, creates the add-in
// through COM by its ProgID as Outlook does at start-up, connects it to the
// stand-in Outlook, and shows what the add-in gives Outlook: its
// registration, its ribbons and the configuration file it wrote.
#include <cstdio>
#include <string>

#include <windows.h>

#include "outlook/OutlookRegistration.h"
#include "outlook/StandInOutlook.h"
#include "platform/base/files.h"
#include "platform/framework/office.h"
#include "platform/base/registry.h"
#include "platform/base/text.h"

namespace {

void Print(const std::wstring& text) { std::printf("%s\n", WideToUtf8(text).c_str()); }

void ShowValue(HKEY root, const std::wstring& path, const std::wstring& name) {
  const unique_hkey key = OpenRegKey(root, path);
  const auto value = key ? ReadRegString(key.get(), name) : std::nullopt;
  Print(L"  " + path + (name.empty() ? L"" : L" [" + name + L"]") + L" = " + value.value_or(L"(none)"));
}

void ShowDword(HKEY root, const std::wstring& path, const wchar_t* name) {
  DWORD value = 0, size = sizeof(value);
  const bool found = RegGetValueW(root, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
  Print(L"  " + path + L" [" + name + L"] = " + (found ? std::to_wstring(value) : L"(none)"));
}

bool RunRegsvr32(const std::wstring& dll) {
  std::wstring line = L"regsvr32.exe /s \"" + dll + L"\"";
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

std::wstring CustomUI(IRibbonExtensibility* ribbon, const wchar_t* ribbonId) {
  BSTR id = SysAllocString(ribbonId);
  BSTR xml = nullptr;
  const HRESULT hr = ribbon->GetCustomUI(id, &xml);
  std::wstring text = SUCCEEDED(hr) && xml ? std::wstring(xml, SysStringLen(xml)) : L"(nothing)";
  SysFreeString(xml);
  SysFreeString(id);
  return text;
}

int Demo(const std::wstring& dll) {
  standin::RegisterOutlookClass(standin::OutlookVersion::Outlook2016);
  Print(L"Outlook (stand-in) registered: " + standin::OutlookServerPath(standin::OutlookVersion::Outlook2016));
  if (!RunRegsvr32(dll)) {
    Print(L"regsvr32 could not register " + dll);
    return 1;
  }
  Print(L"\nregsvr32 registered " + dll + L":");
  const std::wstring progId = L"Software\\Classes\\Pinvarro.OLPinvarro";
  ShowValue(HKEY_LOCAL_MACHINE, progId + L"\\CLSID", L"");
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(L"Pinvarro.OLPinvarro", &clsid))) return 1;
  wchar_t clsidText[40];
  StringFromGUID2(clsid, clsidText, 40);
  const std::wstring classKey = std::wstring(L"Software\\Classes\\CLSID\\") + clsidText;
  ShowValue(HKEY_LOCAL_MACHINE, classKey + L"\\InprocServer32", L"");
  ShowValue(HKEY_LOCAL_MACHINE, classKey + L"\\InprocServer32", L"ThreadingModel");
  ShowValue(HKEY_LOCAL_MACHINE, classKey + L"\\TypeLib", L"");
  ShowValue(HKEY_LOCAL_MACHINE, classKey + L"\\Version", L"");
  const std::wstring addInKey = L"Software\\Microsoft\\Office\\Outlook\\AddIns\\Pinvarro.OLPinvarro";
  ShowValue(HKEY_LOCAL_MACHINE, addInKey, L"FriendlyName");
  ShowValue(HKEY_LOCAL_MACHINE, addInKey, L"Description");
  ShowDword(HKEY_LOCAL_MACHINE, addInKey, L"LoadBehavior");
  ShowDword(HKEY_LOCAL_MACHINE, addInKey, L"CommandLineSafe");

  standin::StandInOutlook outlook;
  ComPtr<IDispatch> application = outlook.Application();
  ComPtr<IDTExtensibility2> addIn;
  const HRESULT created = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IDTExtensibility2),
                                           addIn.put_void());
  if (FAILED(created)) {
    std::printf("Outlook could not create the add-in: 0x%08lX\n", static_cast<unsigned long>(created));
    return 1;
  }
  Print(L"\nOutlook starts and connects the add-in.");
  SAFEARRAY* custom = nullptr;
  addIn->OnConnection(application.get(), ext_cm_Startup, nullptr, &custom);
  addIn->OnStartupComplete(&custom);

  const auto ribbon = addIn.query<IRibbonExtensibility>();
  for (const wchar_t* ribbonId : {L"Microsoft.Outlook.Explorer", L"Microsoft.Outlook.Mail.Read"})
    Print(std::wstring(L"\nRibbon for ") + ribbonId + L":\n" + CustomUI(ribbon.get(), ribbonId));

  const std::string config = GetLocalAppDataPath() + "\\Pinvarro\\Pinvarro.xml";
  Print(L"\nConfiguration file " + AnsiToWide(config) + L":");
  Print(FileExists(config) ? Utf8ToWide(ReadFileBytes(config)) : L"(missing)");

  addIn->OnBeginShutdown(&custom);
  addIn->OnDisconnection(ext_dm_HostShutdown, &custom);
  addIn.reset();
  application.reset();
  Print(L"\nOutlook disconnected and released the add-in; references the add-in still holds to Outlook: " +
        std::to_wstring(outlook.OutsideReferences()));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pinvarro_demo PATH-TO-Pinvarro.dll\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int code = 1;
  try {
    code = Demo(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo failed: %s\n", e.what());
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
  return code;
}
