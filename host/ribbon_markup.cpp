#include "host/ribbon_markup.h"

#include <algorithm>
#include <string_view>

#include "platform/base/xml.h"

namespace {
std::wstring Attribute(IXMLDOMNode* node, const wchar_t* name) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ComPtr<IXMLDOMNode> attribute;
  const Bstr attributeName(name);
  if (FAILED(node->get_attributes(attributes.put())) || !attributes ||
      attributes->getNamedItem(attributeName.get(), attribute.put()) != S_OK)
    return {};
  Bstr text;
  ThrowIfFailed(attribute->get_text(text.put()));
  return text.str();
}
}  // namespace

std::wstring RibbonMarkup(IRibbonExtensibility* ribbon, const wchar_t* ribbonId) {
  const Bstr id(ribbonId);
  Bstr markup;
  ThrowIfFailed(ribbon->GetCustomUI(id.get(), markup.put()));
  return markup.str();
}

// Works on the text: Wine's MSXML cannot list the attributes of an element
// that declares a namespace, which every customUI root does. The markup
// escapes ">" in its values, so every tag ends at the first ">".
std::wstring IndentedMarkup(const std::wstring& markup) {
  std::wstring out;
  int depth = 0;
  const auto addLine = [&](std::wstring_view line) {
    out += (out.empty() ? L"" : L"\n") + std::wstring(static_cast<size_t>(std::max(depth, 0)) * 2, L' ');
    out += line;
  };
  for (size_t at = 0; at < markup.size();) {
    if (markup[at] != L'<') {
      const size_t next = std::min(markup.find(L'<', at), markup.size());
      const std::wstring_view text = std::wstring_view(markup).substr(at, next - at);
      if (text.find_first_not_of(L" \t\r\n") != std::wstring_view::npos) addLine(text);
      at = next;
      continue;
    }
    const size_t end = std::min(markup.find(L'>', at), markup.size() - 1);
    const std::wstring_view tag = std::wstring_view(markup).substr(at, end + 1 - at);
    if (tag.starts_with(L"</")) --depth;
    addLine(tag);
    if (!tag.starts_with(L"</") && !tag.starts_with(L"<?") && !tag.starts_with(L"<!") && !tag.ends_with(L"/>"))
      ++depth;
    at = end + 1;
  }
  return out;
}

std::optional<RibbonButton> FindRibbonButton(const std::wstring& markup, const std::wstring& label) {
  const ComPtr<IXMLDOMDocument2> document = NewXmlDocument();
  LoadXmlText(document.get(), markup);
  // Labels hold no apostrophe: the query quotes them as they are.
  const Bstr query(L"//*[@label='" + label + L"' and @onAction]");
  ComPtr<IXMLDOMNode> control;
  if (document->selectSingleNode(query.get(), control.put()) != S_OK || !control) return std::nullopt;
  return RibbonButton{Attribute(control.get(), L"id"), Attribute(control.get(), L"onAction")};
}
