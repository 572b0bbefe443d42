#pragma once
// XML documents through MSXML 6, created by its class identifier (the
// system's headers know the DOM interfaces, not the version-6 class), and a
// formatter of our own: what the add-in writes must not depend on how a
// given MSXML lays text out.
#include <string>
#include <string_view>
#include <vector>

#include <msxml2.h>

#include "platform/base/com.h"

// A text that does not parse, or a document without the node asked for. A
// DOM call that fails otherwise raises EOleError.
class EXmlError : public Exception {
 public:
  using Exception::Exception;
};

// MSXML 6's document class, declared here (by its ProgID it would cost a
// look-up in the registry).
inline constexpr CLSID kDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

// An empty document that resolves nothing outside itself and keeps every
// character of the text it parses.
ComPtr<IXMLDOMDocument2> NewXmlDocument();

// Makes documents as NewXmlDocument does, from MSXML's class object, which
// it asks COM for once: every later document skips COM's look-up of the
// class. It holds that object while it lives, so it goes before its thread
// leaves COM.
class TXmlDocumentFactory {
 public:
  ComPtr<IXMLDOMDocument2> NewDocument();

 private:
  ComPtr<IClassFactory> FClass;
};

// Replaces the document's content with the parsed text; raises EXmlError
// with the parser's line, column and reason when it is not well-formed, and
// when it declares a document type (text from outside defines no entities).
void LoadXmlText(IXMLDOMDocument2* document, std::wstring_view text);

ComPtr<IXMLDOMElement> CreateXmlElement(IXMLDOMDocument* document, const std::wstring& name);
ComPtr<IXMLDOMComment> CreateXmlComment(IXMLDOMDocument* document, const std::wstring& text);
ComPtr<IXMLDOMProcessingInstruction> CreateXmlProcessingInstruction(IXMLDOMDocument* document,
                                                                    const std::wstring& target,
                                                                    const std::wstring& data);
// Appends the child as the parent's last child.
void AppendXmlChild(IXMLDOMNode* parent, IXMLDOMNode* child);
void SetXmlText(IXMLDOMNode* node, const std::wstring& text);

std::wstring XmlNodeName(IXMLDOMNode* node);
// The document's last top-level node; EXmlError when it has none.
ComPtr<IXMLDOMNode> XmlLastTopLevelNode(IXMLDOMDocument* document);
// The node's children in document order. Whitespace-only text beside other
// nodes is layout, not content, and is left out.
std::vector<ComPtr<IXMLDOMNode>> XmlChildNodes(IXMLDOMNode* node);
// Whether the node is text made only of blanks, tabs and line breaks.
bool IsXmlLayoutText(IXMLDOMNode* node);
// The character data (text and CDATA) directly inside the node, joined.
std::wstring XmlElementText(IXMLDOMNode* node);

// The document as text: the processing instruction, then every other
// top-level node on a line of its own (CR LF before it), nested elements
// indented by two blanks per level, text on its element's line, elements
// without content as empty-element tags, no line break at the end.
std::wstring FormatXml(IXMLDOMDocument* document);
// Text with the characters & < > " ' as entity references.
std::wstring EscapeXml(std::wstring_view text);
