// The add-in as Outlook meets it: the object from the class factory, its two
// ribbons, the commands behind every control, and the start-up step.
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addin/AddInModule.h"
#include "addin/OLPinvarro.h"
#include "addin/Settings.h"
#include "addin/WebAddresses.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/base/xml.h"
#include "tests/addin/new_addin.h"
#include "tests/addin/office_fakes.h"
#include "tests/outlook/standin_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_driver.h"

namespace {

// One element of the customUI markup below <tabs>, in document order.
struct Element {
  std::wstring name;
  std::map<std::wstring, std::wstring> attributes;
  std::wstring Attribute(const wchar_t* key) const {
    const auto found = attributes.find(key);
    return found == attributes.end() ? L"" : found->second;
  }
};

void Collect(IXMLDOMNode* node, std::vector<Element>& out) {
  for (const auto& child : XmlChildNodes(node)) {
    Element element{XmlNodeName(child.get()), {}};
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    child->get_attributes(attributes.put());
    long count = 0;
    if (attributes) attributes->get_length(&count);
    for (long i = 0; i < count; ++i) {
      ComPtr<IXMLDOMNode> attribute;
      attributes->get_item(i, attribute.put());
      Bstr value;
      attribute->get_text(value.put());
      element.attributes[XmlNodeName(attribute.get())] = value.str();
    }
    if (element.name != L"ribbon" && element.name != L"tabs") out.push_back(element);
    Collect(child.get(), out);
  }
}

std::vector<Element> Elements(const std::wstring& markup) {
  const ComPtr<IXMLDOMDocument2> document = NewXmlDocument();
  LoadXmlText(document.get(), markup);
  ComPtr<IXMLDOMElement> root;
  document->get_documentElement(root.put());
  std::vector<Element> elements;
  Collect(root.get(), elements);
  return elements;
}

class PinvarroAddIn : public StandInTest {
 protected:
  void SetUp() override {
    RemoveTree(DataFolder());
    ButtonCaption.clear();
    DefaultCategory.clear();
    UseCategoryDefault = true;
    ASSERT_EQ(S_OK, NewPinvarroAddIn(addin_));
  }
  void TearDown() override {
    addin_.reset();
    RemoveTree(DataFolder());
  }

  HRESULT Connect(ext_ConnectMode mode) { return addin_->OnConnection(App(), mode, nullptr, nullptr); }
  std::wstring CustomUI(const wchar_t* ribbonId) {
    Bstr id(ribbonId);
    Bstr xml;
    EXPECT_EQ(S_OK, addin_.query<IRibbonExtensibility>()->GetCustomUI(id.get(), xml.put()));
    return xml.str();
  }

  ComPtr<IDTExtensibility2> addin_;
};

TEST_F(PinvarroAddIn, EachRibbonGetsItsGroupWithEveryControlInOrder) {
  struct Row {
    const wchar_t* element;
    const wchar_t* label;
    const wchar_t* screentip;
    const wchar_t* size;
    bool picture;
    bool action;
  };
  const std::vector<Row> explorer = {
      {L"tab", L"", L"", L"", false, false},
      {L"group", L"Pinvarro", L"Pinvarro", L"", false, false},
      {L"button", L"Add/Edit Note", L"Add/Edit Note", L"large", true, true},
      {L"button", L"Delete Note", L"Delete Note", L"normal", true, true},
      {L"menu", L"Configure", L"", L"normal", true, false},
      {L"button", L"Options", L"", L"", true, true},
      {L"splitButton", L"", L"", L"", false, false},
      {L"button", L"Tell your Friends", L"", L"", true, false},
      {L"menu", L"adxRibbonMenu2", L"", L"", false, false},
      {L"button", L"On Facebook", L"", L"", true, true},
      {L"button", L"On Twitter", L"", L"", true, true},
      {L"button", L"On LinkedIn", L"", L"", true, true},
      {L"button", L"Help", L"", L"", true, true},
      {L"button", L"About", L"", L"", true, true},
  };
  const std::vector<Row> mailRead = {
      {L"tab", L"", L"", L"", false, false},
      {L"group", L"Pinvarro", L"", L"", false, false},
      {L"button", L"Add/Edit Note", L"Add/Edit Note", L"large", true, true},
      {L"button", L"Delete Note", L"Delete Note", L"normal", true, true},
  };
  struct Ribbon {
    const wchar_t* id;
    const wchar_t* tab;
    const std::vector<Row>* rows;
  } ribbons[] = {{msrOutlookExplorer, L"TabMail", &explorer}, {msrOutlookMailRead, L"TabReadMessage", &mailRead}};

  ASSERT_EQ(S_OK, Connect(ext_cm_Startup));
  const std::wregex idForm(L"adxRibbon(Group|Button|Menu|SplitButton)[0-9A-F]{32}(_Button)?");
  std::vector<std::wstring> ids;
  for (const Ribbon& ribbon : ribbons) {
    SCOPED_TRACE(WideToUtf8(ribbon.id));
    const std::wstring markup = CustomUI(ribbon.id);
    EXPECT_EQ(0u, markup.find(L"<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\">"));
    const std::vector<Element> elements = Elements(markup);
    ASSERT_EQ(ribbon.rows->size(), elements.size());
    EXPECT_EQ(ribbon.tab, elements[0].Attribute(L"idMso"));
    EXPECT_EQ(L"GroupMoveActions", elements[1].Attribute(L"insertAfterMso"));
    for (size_t i = 0; i < elements.size(); ++i) {
      const Row& row = (*ribbon.rows)[i];
      const Element& element = elements[i];
      SCOPED_TRACE(testing::Message() << "element " << i << " " << WideToUtf8(row.label));
      EXPECT_EQ(row.element, element.name);
      EXPECT_EQ(row.label, element.Attribute(L"label"));
      EXPECT_EQ(row.screentip, element.Attribute(L"screentip"));
      EXPECT_EQ(row.size, element.Attribute(L"size"));
      EXPECT_EQ(row.picture ? L"GetImage" : L"", element.Attribute(L"getImage"));
      EXPECT_EQ(row.action ? L"OnAction" : L"", element.Attribute(L"onAction"));
      if (i == 0) continue;
      const std::wstring id = element.Attribute(L"id");
      EXPECT_TRUE(std::regex_match(id, idForm)) << WideToUtf8(id);
      ids.push_back(id);
      if (row.picture) {
        Variant picture;
        EXPECT_EQ(S_OK, InvokeRibbonCallback(addin_.get(), L"GetImage", id, &picture));
        EXPECT_EQ(row.size == std::wstring(L"large") ? 32 : 16, PictureWidth(picture));
      }
    }
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end())) << "every id is unique";
  EXPECT_EQ(L"", CustomUI(L"Microsoft.Outlook.Mail.Compose"));
  EXPECT_EQ(L"", CustomUI(L""));
}

TEST_F(PinvarroAddIn, EveryClickReachesItsCommand) {
  const std::map<std::wstring, std::wstring> pages = {
      {L"Help", kSupportPage},
      {L"On Facebook", kPromoteOnFacebookPage},
      {L"On Twitter", kPromoteOnTwitterPage},
      {L"On LinkedIn", kPromoteOnLinkedInPage},
  };
  // The box each note command shows with nothing selected, and the button
  // that closes it.
  struct Box {
    std::wstring text;
    const wchar_t* button;
  };
  const std::map<std::wstring, Box> boxes = {
      {L"Add/Edit Note", {L"Select a single e-mail message to add a Note.", L"Cancel"}},
      {L"Delete Note", {L"Select a single e-mail message.", L"Cancel"}},
  };
  // Dialogs, by title, and the button that closes each.
  const std::map<std::wstring, std::pair<std::wstring, std::wstring>> dialogs = {
      {L"Options", {L"Configure Options", L"Cancel"}},
      {L"About", {L"About Pinvarro", L"OK"}},
  };
  ASSERT_EQ(S_OK, Connect(ext_cm_AfterStartup));
  BrowserRecorder browser;
  UiDriver driver;
  std::vector<std::string> opened;
  int clicked = 0;
  for (const wchar_t* ribbon : {msrOutlookExplorer, msrOutlookMailRead}) {
    for (const Element& element : Elements(CustomUI(ribbon))) {
      if (element.Attribute(L"onAction").empty()) continue;
      const std::wstring label = element.Attribute(L"label");
      SCOPED_TRACE(WideToUtf8(label));
      ++clicked;
      std::vector<std::wstring> texts;
      std::wstring title;
      if (boxes.contains(label)) {
        driver.Expect([&](HWND box) {
          texts = StaticTexts(box);
          ClickButton(box, boxes.at(label).button);
        });
      } else if (dialogs.contains(label)) {
        driver.Expect([&](HWND dialog) {
          title = WindowText(dialog);
          ClickButton(dialog, dialogs.at(label).second);
        });
      } else {
        ASSERT_TRUE(pages.contains(label));
        opened.push_back(WideToUtf8(pages.at(label)));
      }
      EXPECT_EQ(S_OK, InvokeRibbonCallback(addin_.get(), L"OnAction", element.Attribute(L"id")));
      if (boxes.contains(label)) {
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), boxes.at(label).text));
      }
      if (dialogs.contains(label)) {
        EXPECT_EQ(dialogs.at(label).first, title);
      }
    }
  }
  EXPECT_EQ(10, clicked);
  EXPECT_EQ(0, driver.UnexpectedCount());
  std::vector<std::string> recorded;
  const std::string log = browser.WaitForAddresses(static_cast<int>(opened.size()));
  for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    recorded.push_back(log.substr(start, end - start));
  std::sort(opened.begin(), opened.end());
  std::sort(recorded.begin(), recorded.end());
  EXPECT_EQ(opened, recorded);
}

TEST_F(PinvarroAddIn, StartupReadsAndWritesTheConfigurationOncePerConnection) {
  struct Case {
    ext_ConnectMode mode;
    bool fileAfterConnection;
  } cases[] = {{ext_cm_Startup, false}, {ext_cm_AfterStartup, true}};
  const std::string file = DataFolder() + "\\Pinvarro.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "connect mode " << c.mode);
    RemoveTree(DataFolder());
    ButtonCaption.clear();
    ASSERT_EQ(S_OK, Connect(c.mode));
    EXPECT_EQ(c.fileAfterConnection, FileExists(file));
    EXPECT_EQ(S_OK, addin_->OnStartupComplete(nullptr));
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ("Pinvarro", ButtonCaption);
    EXPECT_EQ("[Pinvarro]", DefaultCategory);
    EXPECT_TRUE(OutlookVersionChecked);
    EXPECT_EQ(S_OK, addin_->OnDisconnection(ext_dm_UserClosed, nullptr));
  }
}

TEST_F(PinvarroAddIn, OptionsGiveAnEmptyCaptionItsDefault) {
  ASSERT_EQ(S_OK, Connect(ext_cm_AfterStartup));
  ButtonCaption.clear();
  UiDriver driver;
  driver.Expect([](HWND dialog) { ClickButton(dialog, L"Cancel"); });
  const Element options = Elements(CustomUI(msrOutlookExplorer))[5];
  ASSERT_EQ(L"Options", options.Attribute(L"label"));
  EXPECT_EQ(S_OK, InvokeRibbonCallback(addin_.get(), L"OnAction", options.Attribute(L"id")));
  EXPECT_EQ("Pinvarro", ButtonCaption);
}

TEST_F(PinvarroAddIn, ADamagedFileAtStartupIsShownAndTheAddInStaysUsable) {
  ForceDirectories(DataFolder());
  const std::string damaged = "<config><mainbutton>";
  WriteFileBytes(DataFolder() + "\\Pinvarro.xml", damaged);
  UiDriver driver;
  std::vector<std::wstring> texts;
  driver.Expect([&](HWND box) {
    texts = StaticTexts(box);
    ClickButton(box, L"OK");
  });
  EXPECT_EQ(S_OK, Connect(ext_cm_AfterStartup));
  EXPECT_EQ(1u, driver.Seen().size());
  EXPECT_NE(texts.end(), std::find_if(texts.begin(), texts.end(), [](const std::wstring& text) {
              return text.starts_with(L"Pinvarro error: the add-in has fired an exception.\r\nXML syntax error");
            }));
  EXPECT_EQ(damaged, ReadFileBytes(DataFolder() + "\\Pinvarro.xml")) << "no write-back after a failed read";
  EXPECT_NE(L"", CustomUI(msrOutlookExplorer));
  const std::wstring help = Elements(CustomUI(msrOutlookExplorer))[12].Attribute(L"id");
  Variant picture;
  EXPECT_EQ(S_OK, InvokeRibbonCallback(addin_.get(), L"GetImage", help, &picture));
}

TEST_F(PinvarroAddIn, ObjectIsTheCoclassAndHoldsTheHostWhileConnected) {
  EXPECT_TRUE(addin_.query<IOLPinvarro>());
  ComPtr<IDispatch> dispatch = addin_.query<IDispatch>();
  ComPtr<ITypeInfo> typeInfo;
  ASSERT_EQ(S_OK, dispatch->GetTypeInfo(0, 0, typeInfo.put()));
  Bstr name;
  typeInfo->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr);
  EXPECT_EQ(L"IOLPinvarro", name.str());

  const long before = outlook_.OutsideReferences();
  ASSERT_EQ(S_OK, Connect(ext_cm_Startup));
  const auto* addin = static_cast<TadxAddin*>(addin_.get());
  EXPECT_EQ(App(), addin->Module()->OutlookApp().get());
  EXPECT_NE(nullptr, dynamic_cast<TAddInModule*>(addin->Module()));
  EXPECT_EQ(S_OK, addin_->OnDisconnection(ext_dm_HostShutdown, nullptr));
  EXPECT_EQ(before, outlook_.OutsideReferences()) << WideToUtf8(outlook_.LiveObjectSummary());
}

}  // namespace
