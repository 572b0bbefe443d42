#pragma once
// The configuration file "Pinvarro.xml" in the add-in's data folder: the
// text conversions between the XML layer and the file's bytes, and the
// element builder. The module's LoadConfigFromFile, SaveConfigToFile and
// ResetConfigFile (ConfigFile.cpp) read and write the settings with them.
#include <string>
#include <string_view>

#include "platform/base/xml.h"

// The declaration that every file begins with (39 characters).
inline constexpr std::string_view kConfigDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// A new element with that name as the parent's last child, holding the text
// when it is not empty.
ComPtr<IXMLDOMElement> AddElementWithText(IXMLDOMElement* parent, const std::wstring& name, const std::wstring& text);
// The file's bytes for a document's text: the XML layer's own 21-character
// declaration replaced by kConfigDeclaration, the rest in UTF-8.
std::string XmlToFileText(std::wstring_view xml);
// The text for the XML layer from a file's content: UTF-8 when it begins
// with kConfigDeclaration (ASCII letters in any case), else the ANSI code
// page.
std::wstring FileTextToXml(std::string_view text);
