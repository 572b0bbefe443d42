#pragma once
// A stand-in for Outlook's automation object model, for tests and the demo.
//
// Real COM objects answer IDispatch by member name (GetIDsOfNames, then
// Invoke; names compare without regard to case) and QueryInterface for
// IUnknown, IDispatch and the one Outlook interface ID of what they stand for
// (OutlookIds.h), nothing else: an Inspector taken as an _Explorer fails, as
// in Outlook, and a contact (_ContactItem) or meeting request (_MeetingItem)
// answers no _MailItem.
//
// The objects work on a world that the test sets up and inspects in plain
// C++: items, their attachments, stores and their category lists, and the
// active window. Every read of an object-valued member hands out a new
// object over the same data, which the caller owns alone; only the
// application is one object for the world's whole life.
//
// Members, with their arguments in Outlook's order ([..] optional):
//   Application  ActiveWindow, CreateItem(olMailItem, olContactItem or olNoteItem),
//                CreateItemFromTemplate(path [, folder]), GetNamespace("MAPI")
//   NameSpace    Application, Stores*
//   Explorer     Selection
//   Inspector    CurrentItem
//   Selection    Count, Item(index)
//   MailItem     Attachments, Categories (read, write), FlagIcon (read, write), Save, ShowCategoriesDialog, Subject
//   NoteItem     Body (read, write), Categories (read, write), SaveAs(path [, olMSG or olMSGUnicode]), Subject
//   ContactItem, MeetingItem   Subject
//   Attachments  Count, Item(index), Add(path [, olByValue, position, displayName]) giving the new Attachment;
//                the position is accepted and not used
//   Attachment   DisplayName, FileName, SaveAsFile(path), Delete; once deleted, every call fails
//   Stores       Count, Item(index or display name)
//   Store        Categories*
//   Categories   Count, Item(index or name), Add*(name [, color, shortcutKey]) giving the new Category
//   Category     Name
// (*) came with Outlook 2007. The stand-in plays the version that its
// registration names (OutlookRegistration.h, read whenever it matters):
// registered with an "Office11" server path it is an Outlook 2003, which
// does not know these names (GetIDsOfNames answers DISP_E_UNKNOWNNAME,
// Invoke of their ids DISP_E_MEMBERNOTFOUND); otherwise, and unregistered,
// a later one.
//
// Collections count from 1; an index outside 1..Count fails. Item takes a
// text as a name, never as a position ("1" is a name): Stores.Item matches
// a store's display name and fails ("An object could not be found.",
// MAPI_E_NOT_FOUND) when none has it; Categories.Item gives the first
// category of that name, or Nothing when there is none, as Outlook
// documents; Selection and Attachments match a text against a default
// property that Outlook does not document for their objects, so a text finds
// nothing and fails. Names compare without regard to case. Categories.Add
// refuses a name that the list holds already (E_FAIL); an empty name is
// added. ActiveWindow and CurrentItem give a null object (VT_DISPATCH, null)
// when there is none.
//
// Failures are Outlook's: Invoke returns DISP_E_EXCEPTION with an EXCEPINFO
// whose bstrDescription holds the text and whose scode holds the failure
// (DISP_E_BADINDEX for an index, E_INVALIDARG for a value outside an
// enumeration, E_FAIL otherwise unless a fault says else). Calls that break
// IDispatch's own rules get its plain codes: DISP_E_UNKNOWNNAME,
// DISP_E_MEMBERNOTFOUND (also for writing a read-only property),
// DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL, DISP_E_TYPEMISMATCH (with
// the argument's position in rgvarg), DISP_E_NONAMEDARGS.
//
// Item files: NoteItem.SaveAs writes the note (kind, body, categories) to a
// file of the stand-in's own format (ItemFile.h); Attachments.Add copies a
// file's bytes into the mail; Attachment.SaveAsFile writes them back out;
// CreateItemFromTemplate reopens an item file as a new item. A note item's
// subject is the first line of its body; an attached item file is named
// after the item's subject (AttachedItemNames in ItemFile.h), any other file
// after its own name. Outlook keeps an item file open while the item opened
// from it lives, and may keep a file that it saved or attached open for a
// while; KeepItemFilesOpen(true) plays that (see there), so that deleting
// such a file fails as it may on Windows.
//
// Instrumentation: a log of every call, those of members that an object
// lacks too; faults aimed at a member, or at one kind of access to it, on
// every call or the n-th; counts of live objects and of the references that
// callers hold. An object is not freed at its last release while the
// StandInOutlook lives, so that a release too many shows in OverReleases()
// instead of freeing what someone else still uses.
//
// Everything runs on the thread that created the StandInOutlook, which must
// have initialised COM apartment-threaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "outlook/OutlookIds.h"
#include "platform/base/com.h"

namespace standin {

namespace detail {
struct World;
}

enum class ItemKind { Mail, Note, Contact, MeetingRequest };

// One attachment of a mail: the names Outlook reports and the bytes it holds.
// Any names will do, hostile ones included (path separators, "..", drives,
// device names); SaveAsFile writes wherever its caller says.
struct Attachment {
  std::wstring displayName;
  std::wstring fileName;
  std::string content;
};

// An Outlook item. The objects read and change these fields directly, so a
// test sets a world up and checks the outcome here.
struct Item {
  ItemKind kind = ItemKind::Mail;
  // Of a mail, contact or meeting request; a note has none of its own.
  std::wstring subject;
  // Of a note.
  std::wstring body;
  // Of a mail or note: names separated by ", ".
  std::wstring categories;
  // Of a mail: an OlFlagIcon number.
  int32_t flagIcon = olNoFlagIcon;
  // Of a mail, in Outlook's order: Attachments.Item(i) is attachments[i - 1].
  std::vector<std::shared_ptr<Attachment>> attachments;
  // Of a mail: how often Save was called, and whether it was changed since
  // it was made or last saved (attachments added or deleted, categories or
  // flag written, a category dialog that changed the categories).
  int saveCount = 0;
  bool dirty = false;

  // What Outlook shows as the subject: a note's is the first line of its body.
  std::wstring Subject() const;
};

std::shared_ptr<Item> NewItem(ItemKind kind, std::wstring subject = {});
std::shared_ptr<Item> NewMail(std::wstring subject = {}, std::wstring categories = {});
std::shared_ptr<Item> NewNote(std::wstring body, std::wstring categories = {});

// Appends to a mail what Attachments.Add gives for the item file of a note
// with this body and categories: named after the note's subject.
std::shared_ptr<Attachment> AttachNote(Item& mail, std::wstring body, std::wstring categories);
// Appends an attachment with exactly these names and bytes.
std::shared_ptr<Attachment> AttachFile(Item& mail, std::wstring displayName, std::wstring fileName,
                                       std::string content = {});

struct Category {
  std::wstring name;
  int32_t color = olCategoryColorNone;
};

// A store of the profile with its category list; Categories.Add appends.
struct Store {
  std::wstring name;
  std::vector<Category> categories;
};

// How a call used a member. Lookup: only its name was asked for
// (GetIDsOfNames), and the object lacks it, so the caller never said how it
// meant to use it.
enum class Access { Get, Put, Call, Lookup };

// One call, logged before it runs (failing calls too): every Invoke of a
// known member, and every asking for a member that the object lacks.
struct Call {
  // "Application", "NameSpace", "Explorer", "Inspector", "Selection",
  // "MailItem", "NoteItem", "ContactItem", "MeetingItem", "Attachments",
  // "Attachment", "Stores", "Store", "Categories", "Category".
  std::wstring object;
  // As Outlook spells it ("ShowCategoriesDialog"), whatever case the caller
  // used. For a member that the object lacks: as the caller spelled it
  // ("Quit", "send"), or "DISPID n" for an Invoke of an id never handed out.
  std::wstring member;
  // Get for property reads (whether invoked as a property or, as Visual
  // Basic may, as a method); Call for methods (Item, Add, Save, ...). For a
  // member that the object lacks, what the Invoke's flags asked for, or
  // Lookup.
  Access access = Access::Get;
  // Positional, first argument first; for Put, the value written. An omitted
  // optional argument is not listed; an object argument is logged as the text
  // "<object>" so that the log holds no references.
  std::vector<Variant> args;
  // False when the object lacks the member (GetIDsOfNames answered
  // DISP_E_UNKNOWNNAME), or lacks it for this access (Invoke answered
  // DISP_E_MEMBERNOTFOUND: a write of a read-only property, say). Such a
  // call failed and met no fault.
  bool known = true;
};

class StandInOutlook {
 public:
  // Makes the application, announces it in the Running Object Table under
  // CLSID_StandInApplication and serves it as that class's single instance
  // (creating the class gives this application), as a running Outlook does.
  // The active window starts as an explorer with nothing selected; there are
  // no stores.
  StandInOutlook();
  // Withdraws the application from both; objects still held elsewhere keep
  // working on the world's data.
  ~StandInOutlook();
  StandInOutlook(const StandInOutlook&) = delete;
  StandInOutlook& operator=(const StandInOutlook&) = delete;

  // The application, as the add-in framework hands it to the add-in.
  ComPtr<IDispatch> Application() const;

  // --- The world --------------------------------------------------------

  // The active window becomes a main window whose selection holds these
  // items, in this order.
  void ShowExplorer(std::vector<std::shared_ptr<Item>> selection);
  // The active window becomes a message window showing the item (null: one
  // that shows no item).
  void ShowInspector(std::shared_ptr<Item> item);
  // Outlook reports no active window.
  void ShowNoWindow();

  // Appends a store to the profile.
  std::shared_ptr<Store> AddStore(std::wstring name, std::vector<Category> categories = {});
  const std::vector<std::shared_ptr<Store>>& Stores() const;

  // Items made by CreateItem and CreateItemFromTemplate, oldest first.
  const std::vector<std::shared_ptr<Item>>& CreatedItems() const;

  // What the user does in the category dialog of MailItem.ShowCategoriesDialog:
  // given the categories the mail shows when it opens, the categories it
  // holds when it closes. Unscripted, the dialog changes nothing. To make
  // the dialog fail, use FailMember(L"MailItem", L"ShowCategoriesDialog", ...).
  void ScriptCategoriesDialog(std::function<std::wstring(const std::wstring& shown)> choose);

  // The item behind an object that the stand-in handed out (a mail taken from
  // a selection, say), found by COM identity; null for other objects.
  std::shared_ptr<Item> ItemBehind(IUnknown* object) const;

  // --- Running ----------------------------------------------------------

  // Whether GetActiveObject finds the application (it does from the start).
  void SetAnnounced(bool announced);
  // Whether creating CLSID_StandInApplication gives the application (it
  // does from the start); when not, creation goes to the registered server
  // path, which does not exist, and fails.
  void SetServingClass(bool serving);

  // --- Instrumentation --------------------------------------------------

  // Every call (see Call), oldest first: that an application was never
  // closed or a mail never sent shows as the absence of "Quit" or "Send".
  const std::vector<Call>& Calls() const;
  // The log as "Object.Member" texts, for compact comparisons.
  std::vector<std::wstring> CallNames() const;
  void ClearCalls();

  // Makes a member fail, for every access, with this text and code. object
  // may be empty for any object; member compares without regard to case.
  // at = 0 fails every call; at = n fails only the n-th call counted from
  // now. Faults add up; the first that applies to a call decides. A member
  // that the object lacks meets no fault.
  void FailMember(std::wstring object, std::wstring member, std::wstring text = L"The operation failed.", int at = 0,
                  HRESULT code = E_FAIL);
  // The same for one access only (Get, Put or Call): a property's read
  // apart from its write. at = n fails the n-th call of that object, member
  // and access counted from now.
  void FailAccess(std::wstring object, std::wstring member, Access access, std::wstring text = L"The operation failed.",
                  int at = 0, HRESULT code = E_FAIL);
  void ClearFaults();

  // Whether files that Outlook may keep open stay open (off from the start):
  // the file that CreateItemFromTemplate opened, until the item's objects
  // are released; the file given to Attachments.Add, until the mail's
  // objects (the mail, its attachments collection, its attachments) are
  // released; the file that NoteItem.SaveAs wrote, until the note's objects
  // are released. Held files share reading and writing, not deleting: a
  // DeleteFile of them fails (ERROR_SHARING_VIOLATION).
  void KeepItemFilesOpen(bool keep);

  // Objects handed out and not yet released, the application not counted.
  int LiveObjects() const;
  // References to the stand-in's objects that callers hold: zero once a
  // caller has released everything it took. The world's own reference to
  // the application and those of the Running Object Table do not count, nor
  // do releases too many (see OverReleases).
  long OutsideReferences() const;
  // Releases of an object that had no references left (its count goes below
  // zero), and releases of the application below the references the world
  // holds: zero unless someone released what it did not own.
  int OverReleases() const;
  // The live objects with their callers' reference counts, and the objects
  // released too often with theirs, for failure messages ("MailItem: 1 ref;
  // Attachment: -1 refs (released too often)").
  std::wstring LiveObjectSummary() const;

 private:
  std::shared_ptr<detail::World> world_;
  ComPtr<IDispatch> application_;
  DWORD rotCookie_ = 0;
  DWORD classCookie_ = 0;
};

}  // namespace standin
