#include "addin/ConfigFile.h"

#include <windows.h>

#include "addin/AddInModule.h"
#include "addin/DataFolder.h"
#include "addin/QdExternalDefs.h"
#include "addin/Settings.h"
#include "platform/base/convert.h"
#include "platform/base/file_replace.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {
// The declaration that the XML layer writes for the processing instruction
// "xml" with the data version="1.0".
constexpr size_t kLayerDeclarationLength = 21;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string ConfigFilePath() { return EnsureDataFolder() + "\\Pinvarro.xml"; }

// "yyyy-mm-dd hh:mm:ss" in local time, with the user's time separator.
std::wstring ModifiedStamp() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8) <= 1) separator[0] = L':';
  wchar_t stamp[64];
  swprintf(stamp, 64, L"%04u-%02u-%02u %02u%ls%02u%ls%02u", now.wYear, now.wMonth, now.wDay, now.wHour, separator,
           now.wMinute, separator, now.wSecond);
  return stamp;
}

bool StartsWithDeclaration(std::string_view text) {
  if (text.size() < kConfigDeclaration.size()) return false;
  for (size_t i = 0; i < kConfigDeclaration.size(); ++i) {
    const char a = text[i];
    const char b = kConfigDeclaration[i];
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a) != lower(b)) return false;
  }
  return true;
}
}  // namespace

ComPtr<IXMLDOMElement> AddElementWithText(IXMLDOMElement* parent, const std::wstring& name, const std::wstring& text) {
  ComPtr<IXMLDOMDocument> document;
  ThrowIfFailed(parent->get_ownerDocument(document.put()));
  ComPtr<IXMLDOMElement> element = CreateXmlElement(document.get(), name);
  AppendXmlChild(parent, element.get());
  if (!text.empty()) SetXmlText(element.get(), text);
  return element;
}

std::string XmlToFileText(std::wstring_view xml) {
  const std::wstring_view rest = xml.size() > kLayerDeclarationLength ? xml.substr(kLayerDeclarationLength) : L"";
  return std::string(kConfigDeclaration) + WideToUtf8(rest);
}

std::wstring FileTextToXml(std::string_view text) {
  return StartsWithDeclaration(text) ? Utf8ToWide(text) : AnsiToWide(text);
}

void TAddInModule::SaveConfigToFile() {
  const std::string path = ConfigFilePath();
  const ComPtr<IXMLDOMDocument2> document = FXmlDocuments.NewDocument();
  AppendXmlChild(document.get(), CreateXmlProcessingInstruction(document.get(), L"xml", L"version=\"1.0\"").get());
  const std::string title = FormatProductText("Pinvarro configuration - DO NOT MODIFY");
  AppendXmlChild(document.get(), CreateXmlComment(document.get(), AnsiToWide(title)).get());
  AppendXmlChild(document.get(), CreateXmlComment(document.get(), L"Modified " + ModifiedStamp()).get());
  const ComPtr<IXMLDOMElement> config = CreateXmlElement(document.get(), L"config");
  AppendXmlChild(document.get(), config.get());
  const ComPtr<IXMLDOMElement> mainbutton = AddElementWithText(config.get(), L"mainbutton", L"");
  const ComPtr<IXMLDOMElement> setup = AddElementWithText(config.get(), L"setup", L"");
  AddElementWithText(mainbutton.get(), L"buttoncaption", AnsiToWide(ButtonCaption));
  AddElementWithText(setup.get(), L"CategoryStringDef", AnsiToWide(DefaultCategory));
  AddElementWithText(setup.get(), L"categdef", UseCategoryDefault ? L"-1" : L"0");
  // The whole text exists before the file is touched.
  ReplaceFileContents(path, XmlToFileText(FormatXml(document.get())));
}

void TAddInModule::LoadConfigFromFile() {
  const std::string path = ConfigFilePath();
  if (!FileExists(path)) {
    DefaultCategory = "[Pinvarro]";
    UseCategoryDefault = true;
    return;
  }
  std::string bytes = ReadFileBytes(path);
  // We never write a byte-order mark; one that an editor added says what
  // the declaration says.
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.erase(0, kUtf8ByteOrderMark.size());
  const ComPtr<IXMLDOMDocument2> document = FXmlDocuments.NewDocument();
  LoadXmlText(document.get(), FileTextToXml(bytes));

  const ComPtr<IXMLDOMNode> root = XmlLastTopLevelNode(document.get());
  for (const auto& node : XmlChildNodes(root.get())) {
    const std::wstring name = XmlNodeName(node.get());
    if (name == L"mainbutton") {
      auto children = XmlChildNodes(node.get());
      // A line break or indentation alone is layout: such a mainbutton has
      // no child node.
      std::erase_if(children, [](const ComPtr<IXMLDOMNode>& child) { return IsXmlLayoutText(child.get()); });
      if (children.empty()) throw EListError(0);
      if (XmlNodeName(children.front().get()) == L"buttoncaption")
        ButtonCaption = WideToAnsi(XmlElementText(children.front().get()));
    } else if (name == L"setup") {
      for (const auto& entry : XmlChildNodes(node.get())) {
        const std::wstring entryName = XmlNodeName(entry.get());
        if (entryName == L"CategoryStringDef") {
          DefaultCategory = WideToAnsi(XmlElementText(entry.get()));
        } else if (entryName == L"categdef") {
          UseCategoryDefault = StrToBool(XmlElementText(entry.get()));
        }
      }
    }
  }
}

void TAddInModule::ResetConfigFile() {
  try {
    const std::string path = ConfigFilePath();
    // A link stays for the write that follows: what goes is its target.
    if (FileExists(path)) DeleteFileW(FinalPath(AnsiToWide(path)).c_str());
    LoadConfigFromFile();
  } catch (...) {
    // Whatever the reading assigned before it failed stays; the caller
    // writes the file next.
  }
}
