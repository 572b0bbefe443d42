#include "tests/addin/office_fakes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <ocidl.h>

#include "platform/base/registry.h"
#include "platform/base/text.h"
#include "platform/base/xml.h"
#include "platform/framework/ribbon.h"
#include "tests/support/test_support.h"

namespace {
// Under HKEY_LOCAL_MACHINE, its default value is the command the shell runs to open an https
// address.
constexpr wchar_t kHttpsCommandKey[] = L"Software\\Classes\\https\\shell\\open\\command";

std::optional<std::wstring> DefaultValue(const std::wstring& path) {
  const unique_hkey key = OpenRegKey(HKEY_LOCAL_MACHINE, path);
  // A missing key gives nullopt, which later tells the destructor to delete the key rather than
  // restore a value.
  return key ? ReadRegString(key.get(), L"") : std::nullopt;
}

void SetDefaultValue(const std::wstring& path, const std::wstring& value) {
  WriteRegString(CreateRegKey(HKEY_LOCAL_MACHINE, path).get(), L"", value);
}

std::string RecorderFolder() { return WideToAnsi(TestProgramPath(L"url_recorder.d")); }

// The recorded addresses, one a line, in no particular order.
std::string RecordedAddresses() {
  std::string lines;
  for (const std::string& name : FolderNames(RecorderFolder())) {
    std::ifstream record(RecorderFolder() + "\\" + name, std::ios::binary);
    std::stringstream text;
    text << record.rdbuf();
    lines += text.str();
  }
  return lines;
}
}  // namespace

std::wstring RibbonControlId(IUnknown* addin, const wchar_t* ribbon, const std::wstring& label) {
  ComPtr<IRibbonExtensibility> extensibility;
  if (FAILED(addin->QueryInterface(__uuidof(IRibbonExtensibility), extensibility.put_void()))) return {};
  Bstr id(ribbon);
  Bstr markup;
  if (FAILED(extensibility->GetCustomUI(id.get(), markup.put())) || markup.str().empty()) return {};
  const ComPtr<IXMLDOMDocument2> document = NewXmlDocument();
  LoadXmlText(document.get(), markup.str());
  ComPtr<IXMLDOMNode> attribute;
  const Bstr query(L"//*[@label='" + label + L"']/@id");
  // selectSingleNode gives S_FALSE, not a failure code, when nothing matches, hence the test
  // against S_OK.
  if (document->selectSingleNode(query.get(), attribute.put()) != S_OK || !attribute) return {};
  Bstr controlId;
  attribute->get_text(controlId.put());
  return controlId.str();
}

HRESULT ClickRibbonControl(IUnknown* addin, const wchar_t* ribbon, const std::wstring& label) {
  const std::wstring id = RibbonControlId(addin, ribbon, label);
  return id.empty() ? E_INVALIDARG : InvokeRibbonCallback(addin, kRibbonOnAction, id);
}

int PictureWidth(const Variant& picture) {
  if (picture.type() != VT_DISPATCH || !picture.get().pdispVal) return 0;
  ComPtr<IPicture> image;
  if (FAILED(picture.get().pdispVal->QueryInterface(IID_IPicture, image.put_void()))) return 0;
  OLE_HANDLE handle = 0;
  if (FAILED(image->get_Handle(&handle))) return 0;
  BITMAP bitmap{};
  if (!GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap, &bitmap)) return 0;
  // A 32×32 bitmap gives 32; a 32×16 one gives -1, so a check for a square picture fails.
  return bitmap.bmWidth == bitmap.bmHeight ? bitmap.bmWidth : -1;
}

BrowserRecorder::BrowserRecorder() : previousCommand_(DefaultValue(kHttpsCommandKey)) {
  // Old records are removed first so that WaitForAddresses counts only this object's addresses.
  RemoveTree(RecorderFolder());
  // The address reaches the recorder as the quoted "%1" argument.
  SetDefaultValue(kHttpsCommandKey, L"\"" + TestProgramPath(L"url_recorder.exe") + L"\" \"%1\"");
}

BrowserRecorder::~BrowserRecorder() {
  if (previousCommand_) {
    SetDefaultValue(kHttpsCommandKey, *previousCommand_);
  } else {
    DeleteRegTree(HKEY_LOCAL_MACHINE, kHttpsCommandKey);
  }
  RemoveTree(RecorderFolder());
}

std::string BrowserRecorder::WaitForAddresses(int count, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    const std::string lines = RecordedAddresses();
    // The last read is returned even after the timeout, so callers must check the count
    // themselves.
    if (std::count(lines.begin(), lines.end(), '\n') >= count || GetTickCount64() > end) return lines;
    Sleep(50);
  }
}
