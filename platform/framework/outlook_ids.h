#pragma once
// The identities and numbers by which Outlook's object model is reached: its
// published interface IDs and the members of its enumerations that pass
// through calls. Every one of these interfaces is dual: a pointer obtained by
// QueryInterface for one of them is also an IDispatch, called by member name,
// and asking an object for one tells what it is ("take the active window as
// an explorer").
#include <cstdint>

#include <windows.h>

// {000630xx-0000-0000-C000-000000000046}
constexpr IID OutlookPublishedIid(unsigned long data1) {
  return IID{data1, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

inline constexpr IID IID__Application = OutlookPublishedIid(0x00063001);
inline constexpr IID IID__NameSpace = OutlookPublishedIid(0x00063002);
inline constexpr IID IID__Explorer = OutlookPublishedIid(0x00063003);
inline constexpr IID IID__Inspector = OutlookPublishedIid(0x00063005);
inline constexpr IID IID_Selection = OutlookPublishedIid(0x00063087);
inline constexpr IID IID__MailItem = OutlookPublishedIid(0x00063034);
inline constexpr IID IID__ContactItem = OutlookPublishedIid(0x00063021);
inline constexpr IID IID__MeetingItem = OutlookPublishedIid(0x00063062);
inline constexpr IID IID__NoteItem = OutlookPublishedIid(0x00063025);
inline constexpr IID IID_Attachments = OutlookPublishedIid(0x0006303C);
inline constexpr IID IID_Attachment = OutlookPublishedIid(0x00063007);
inline constexpr IID IID__Stores = OutlookPublishedIid(0x000630C6);
inline constexpr IID IID__Store = OutlookPublishedIid(0x000630C7);
inline constexpr IID IID__Categories = OutlookPublishedIid(0x000630E4);
inline constexpr IID IID__Category = OutlookPublishedIid(0x000630E3);

// OlItemType.
inline constexpr int32_t olMailItem = 0;
inline constexpr int32_t olContactItem = 2;
inline constexpr int32_t olNoteItem = 5;

// OlFlagIcon.
inline constexpr int32_t olNoFlagIcon = 0;
inline constexpr int32_t olPurpleFlagIcon = 1;
inline constexpr int32_t olOrangeFlagIcon = 2;
inline constexpr int32_t olGreenFlagIcon = 3;
inline constexpr int32_t olYellowFlagIcon = 4;
inline constexpr int32_t olBlueFlagIcon = 5;
inline constexpr int32_t olRedFlagIcon = 6;

// OlAttachmentType: a copy of the file goes into the message.
inline constexpr int32_t olByValue = 1;

// OlSaveAsType: the message formats.
inline constexpr int32_t olMSG = 3;
inline constexpr int32_t olMSGUnicode = 9;

// OlCategoryColor runs from olCategoryColorNone to olCategoryColorDarkMaroon.
inline constexpr int32_t olCategoryColorNone = 0;
inline constexpr int32_t olCategoryColorRed = 1;
inline constexpr int32_t olCategoryColorYellow = 4;
inline constexpr int32_t olCategoryColorDarkMaroon = 25;
