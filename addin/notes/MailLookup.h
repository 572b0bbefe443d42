#pragma once
// Finding the one e-mail message a note command works on: the single item
// selected in the active main window, or else the mail shown in the active
// message window.
#include "platform/base/com.h"

enum class TLookupFailure {
  lfNone,
  lfSelectionNotSingle,   // the main window's selection holds no item or several
  lfSelectedNotMail,      // the one selected item is not a mail item
  lfInspectorNotMail,     // the message window shows no mail item, or there is no active window
  lfNoUsableWindow,       // neither a readable main window nor a message window
};

// What the lookup holds; the command keeps it until it ends, then lets go
// of all of it.
struct TMailLookup {
  ComPtr<IDispatch> Explorer;
  ComPtr<IDispatch> Inspector;
  ComPtr<IDispatch> MailItem;
  TLookupFailure Failure = TLookupFailure::lfNone;
};

// Never raises: every failure of Outlook becomes one of the failures.
TMailLookup GetActiveMailItem(IDispatch* application);

enum class TNoteCommand { ncAddEditNote, ncDeleteNote };

// The box a command shows for a failed lookup: its text and whether it is a
// warning rather than information. Each has one button, Cancel.
struct TLookupMessage {
  const wchar_t* Text;
  bool Warning;
};
TLookupMessage LookupFailureMessage(TLookupFailure failure, TNoteCommand command);
void ShowLookupFailure(TLookupFailure failure, TNoteCommand command);
