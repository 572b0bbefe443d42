/*
 * Builds, loads, queries and pretty-prints MSXML DOM documents, and every failed COM call becomes
 * an exception through ThrowIfFailed. Documents come from TXmlDocumentFactory, which fetches the
 * class factory once and sets each new document to load synchronously, without validation or
 * external resolution, keeping blanks and prohibiting document types. LoadXmlText parses text into
 * such a document. XmlChildNodes and IsXmlLayoutText tell structure from indentation blanks, and
 * FormatXml walks the tree through FormatNode, indenting only elements that hold no character
 * data.
 */
#include "platform/base/xml.h"

#include <cwchar>

namespace {
// IID of IXMLDOMDocument2, which the system's import library lacks.
constexpr IID kIidXmlDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Only the four XML whitespace characters count as blanks.
bool IsXmlSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

DOMNodeType NodeType(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  ThrowIfFailed(node->get_nodeType(&type));
  return type;
}

bool IsCharacterData(DOMNodeType type) { return type == NODE_TEXT || type == NODE_CDATA_SECTION; }

std::wstring NodeValue(IXMLDOMNode* node) {
  Variant value;
  ThrowIfFailed(node->get_nodeValue(value.put()));
  // An element's nodeValue is null in the DOM; it becomes empty text.
  return value.type() == VT_NULL ? std::wstring() : value.AsString();
}

std::vector<ComPtr<IXMLDOMNode>> AllChildren(IXMLDOMNode* node) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(node->get_childNodes(list.put()));
  long length = 0;
  ThrowIfFailed(list->get_length(&length));
  std::vector<ComPtr<IXMLDOMNode>> children;
  children.reserve(static_cast<size_t>(length));
  for (long i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> child;
    ThrowIfFailed(list->get_item(i, child.put()));
    children.push_back(std::move(child));
  }
  return children;
}

void AppendIndent(std::wstring& out, int depth) {
  out += L"\r\n";
  out.append(static_cast<size_t>(depth) * 2, L' ');
}

void AppendAttributes(IXMLDOMNode* node, std::wstring& out) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ThrowIfFailed(node->get_attributes(attributes.put()));
  // Node kinds without attributes give a null map, and nothing is appended.
  if (!attributes) return;
  long length = 0;
  ThrowIfFailed(attributes->get_length(&length));
  for (long i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> attribute;
    ThrowIfFailed(attributes->get_item(i, attribute.put()));
    // NodeValue gives the value unescaped, so it is escaped again before it goes between quotes.
    out += L' ' + XmlNodeName(attribute.get()) + L"=\"" + EscapeXml(NodeValue(attribute.get())) + L'"';
  }
}

void FormatNode(IXMLDOMNode* node, int depth, std::wstring& out) {
  switch (NodeType(node)) {
    case NODE_ELEMENT: {
      const std::wstring name = XmlNodeName(node);
      out += L'<' + name;
      AppendAttributes(node, out);
      const auto all = AllChildren(node);
      // Only an element with no children at all, blanks included, becomes "<a/>"; one holding a
      // single blank keeps its open and close tags.
      if (all.empty()) {
        out += L"/>";
        return;
      }
      out += L'>';
      // Once an element holds character data, every blank in it is content:
      // it stays on one line, exactly as it is.
      const auto structure = XmlChildNodes(node);
      bool inlined = false;
      // "<a>x<b/></a>" keeps the text "x" among its structure and is inlined; in "<a>\n
      // <b/>\n</a>" the blanks are removed as layout, leaving only <b/>, so it is indented.
      for (const auto& child : structure) inlined = inlined || IsCharacterData(NodeType(child.get()));
      // Inlined output walks all children, so blanks that XmlChildNodes dropped are written back
      // exactly.
      for (const auto& child : inlined ? all : structure) {
        if (!inlined) AppendIndent(out, depth + 1);
        FormatNode(child.get(), depth + 1, out);
      }
      if (!inlined) AppendIndent(out, depth);
      out += L"</" + name + L'>';
      return;
    }
    case NODE_TEXT:
      // Text is escaped again, while CDATA, comments and processing instructions go out raw inside
      // their own delimiters.
      out += EscapeXml(NodeValue(node));
      return;
    case NODE_CDATA_SECTION:
      out += L"<![CDATA[" + NodeValue(node) + L"]]>";
      return;
    case NODE_COMMENT:
      out += L"<!--" + NodeValue(node) + L"-->";
      return;
    case NODE_PROCESSING_INSTRUCTION: {
      const std::wstring data = NodeValue(node);
      // A processing instruction with empty data is written as "<?name?>", without a trailing
      // blank.
      out += L"<?" + XmlNodeName(node) + (data.empty() ? L"" : L" " + data) + L"?>";
      return;
    }
    default: {
      Bstr text;
      // Any other node kind is written as the DOM itself serializes it.
      ThrowIfFailed(node->get_xml(text.put()));
      out += text.str();
      return;
    }
  }
}
}  // namespace

// A new factory per call fetches the class object each time; a kept TXmlDocumentFactory fetches it
// only once.
ComPtr<IXMLDOMDocument2> NewXmlDocument() { return TXmlDocumentFactory().NewDocument(); }

ComPtr<IXMLDOMDocument2> TXmlDocumentFactory::NewDocument() {
  // FClass is fetched on first use and reused for every later document of this factory.
  if (!FClass)
    ThrowIfFailed(CoGetClassObject(kDomDocument60, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, FClass.put_void()));
  ComPtr<IXMLDOMDocument2> document;
  ThrowIfFailed(FClass->CreateInstance(nullptr, kIidXmlDocument2, document.put_void()));
  // Synchronous loading means loadXML has finished by the time it returns.
  ThrowIfFailed(document->put_async(VARIANT_FALSE));
  ThrowIfFailed(document->put_validateOnParse(VARIANT_FALSE));
  ThrowIfFailed(document->put_resolveExternals(VARIANT_FALSE));
  // Blanks are content until the reader decides they are layout.
  ThrowIfFailed(document->put_preserveWhiteSpace(VARIANT_TRUE));
  // A file we read is input from outside: no document type, no entities
  // of its own.
  Bstr property(L"ProhibitDTD");
  ThrowIfFailed(document->setProperty(property.get(), Variant(true).get()));
  return document;
}

void LoadXmlText(IXMLDOMDocument2* document, std::wstring_view text) {
  Bstr source(text);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // A syntax error is not a COM failure: loadXML returns a success code with loaded false, handled
  // below the if.
  ThrowIfFailed(document->loadXML(source.get(), &loaded));
  if (loaded) {
    // Not every MSXML honours ProhibitDTD.
    ComPtr<IXMLDOMDocumentType> doctype;
    ThrowIfFailed(document->get_doctype(doctype.put()));
    // A document type that parsed despite ProhibitDTD still rejects the whole document.
    if (doctype) throw EXmlError(L"The XML document may not declare a document type.");
    return;
  }
  ComPtr<IXMLDOMParseError> error;
  ThrowIfFailed(document->get_parseError(error.put()));
  long line = 0;
  long column = 0;
  Bstr reason;
  error->get_line(&line);
  error->get_linepos(&column);
  error->get_reason(reason.put());
  std::wstring why = reason.str();
  while (!why.empty() && IsXmlSpace(why.back())) why.pop_back();
  throw EXmlError(L"XML syntax error at line " + std::to_wstring(line) + L", column " + std::to_wstring(column) +
                  L": " + why);
}

ComPtr<IXMLDOMElement> CreateXmlElement(IXMLDOMDocument* document, const std::wstring& name) {
  Bstr tag(name);
  ComPtr<IXMLDOMElement> element;
  ThrowIfFailed(document->createElement(tag.get(), element.put()));
  return element;
}

ComPtr<IXMLDOMComment> CreateXmlComment(IXMLDOMDocument* document, const std::wstring& text) {
  Bstr data(text);
  ComPtr<IXMLDOMComment> comment;
  ThrowIfFailed(document->createComment(data.get(), comment.put()));
  return comment;
}

ComPtr<IXMLDOMProcessingInstruction> CreateXmlProcessingInstruction(IXMLDOMDocument* document,
                                                                    const std::wstring& target,
                                                                    const std::wstring& data) {
  Bstr name(target);
  Bstr value(data);
  ComPtr<IXMLDOMProcessingInstruction> instruction;
  ThrowIfFailed(document->createProcessingInstruction(name.get(), value.get(), instruction.put()));
  return instruction;
}

void AppendXmlChild(IXMLDOMNode* parent, IXMLDOMNode* child) {
  ComPtr<IXMLDOMNode> appended;
  // The returned node is released at once; only the call's success matters.
  ThrowIfFailed(parent->appendChild(child, appended.put()));
}

void SetXmlText(IXMLDOMNode* node, const std::wstring& text) {
  Bstr value(text);
  // put_text replaces all of the node's content with one text node.
  ThrowIfFailed(node->put_text(value.get()));
}

std::wstring XmlNodeName(IXMLDOMNode* node) {
  Bstr name;
  ThrowIfFailed(node->get_nodeName(name.put()));
  return name.str();
}

ComPtr<IXMLDOMNode> XmlLastTopLevelNode(IXMLDOMDocument* document) {
  ComPtr<IXMLDOMNode> last;
  // The document's last child: it follows any declaration or comment before the root element, but
  // a comment after the root would be returned instead.
  ThrowIfFailed(document->get_lastChild(last.put()));
  if (!last) throw EXmlError(L"The XML document has no top-level node.");
  return last;
}

std::vector<ComPtr<IXMLDOMNode>> XmlChildNodes(IXMLDOMNode* node) {
  auto children = AllChildren(node);
  bool structured = false;
  // Structure is any child that is neither text nor CDATA; pure character data is returned whole,
  // so "<a>  </a>" keeps its blank text node.
  for (const auto& child : children) structured = structured || !IsCharacterData(NodeType(child.get()));
  if (!structured) return children;
  std::erase_if(children, [](const ComPtr<IXMLDOMNode>& child) { return IsXmlLayoutText(child.get()); });
  return children;
}

bool IsXmlLayoutText(IXMLDOMNode* node) {
  // Only plain text can be layout; blank CDATA is always content.
  if (NodeType(node) != NODE_TEXT) return false;
  const std::wstring text = NodeValue(node);
  for (wchar_t c : text)
    if (!IsXmlSpace(c)) return false;
  // An empty text node also counts as layout.
  return true;
}

std::wstring XmlElementText(IXMLDOMNode* node) {
  std::wstring text;
  for (const auto& child : AllChildren(node))
    if (IsCharacterData(NodeType(child.get()))) text += NodeValue(child.get());
  return text;
}

std::wstring FormatXml(IXMLDOMDocument* document) {
  std::wstring out;
  bool first = true;
  for (const auto& node : AllChildren(document)) {
    // Top-level nodes are separated by CR LF, with no break after the last.
    if (!first) out += L"\r\n";
    FormatNode(node.get(), 0, out);
    first = false;
  }
  return out;
}

std::wstring EscapeXml(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    // All five predefined entities are escaped, so the result fits in text and in attributes
    // quoted either way.
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
