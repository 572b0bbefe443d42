#pragma once
// Interface IDs that Outlook's object model publishes. The add-in asks an
// object for one of them to tell what it is ("take the active window as an
// explorer"); every one of these interfaces is dual, so the answer is also an
// IDispatch to call by member name.
#include <guiddef.h>

// {000630xx-0000-0000-C000-000000000046}
constexpr GUID OutlookIid(unsigned long data1) {
  return GUID{data1, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

constexpr GUID IID_OlApplication = OutlookIid(0x00063001);
constexpr GUID IID_OlNameSpace = OutlookIid(0x00063002);
constexpr GUID IID_OlExplorer = OutlookIid(0x00063003);
constexpr GUID IID_OlInspector = OutlookIid(0x00063005);
constexpr GUID IID_OlAttachment = OutlookIid(0x00063007);
constexpr GUID IID_OlContactItem = OutlookIid(0x00063021);
constexpr GUID IID_OlNoteItem = OutlookIid(0x00063025);
constexpr GUID IID_OlMailItem = OutlookIid(0x00063034);
constexpr GUID IID_OlAttachments = OutlookIid(0x0006303C);
constexpr GUID IID_OlMeetingItem = OutlookIid(0x00063062);
constexpr GUID IID_OlSelection = OutlookIid(0x00063087);

// Numbers of Outlook's enumerations that pass through calls.
constexpr int olMailItem = 0;
constexpr int olNoteItem = 5;
constexpr int olByValue = 1;
constexpr int olNoFlagIcon = 0;
constexpr int olYellowFlagIcon = 4;
constexpr int olCategoryColorYellow = 4;
