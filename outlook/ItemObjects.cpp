// Items and their attachments.
#include <algorithm>

#include "outlook/FileBytes.h"
#include "outlook/ItemFile.h"
#include "outlook/Objects.h"

namespace standin {

namespace {

// One id space for every item kind, so a name such as Subject or Categories has the same id in
// each kind's table, and Get and Put can switch on the id without checking the kind.
enum : DISPID {
  kAttachments = 1,
  kBody,
  kCategories,
  kFlagIcon,
  kSave,
  kSaveAs,
  kShowCategoriesDialog,
  kSubject,
};

// Subject is read-only on a mail, while Categories and FlagIcon can be written. The entries with
// no trailing numbers belong to methods that take no arguments.
constexpr Member kMailMembers[] = {
    {L"Attachments", kAttachments, MemberType::Property},
    {L"Categories", kCategories, MemberType::WritableProperty},
    {L"FlagIcon", kFlagIcon, MemberType::WritableProperty},
    {L"Save", kSave, MemberType::Method},
    {L"ShowCategoriesDialog", kShowCategoriesDialog, MemberType::Method},
    {L"Subject", kSubject, MemberType::Property},
};
// A note's Subject is read-only because Item::Subject derives it from Body. SaveAs takes a path
// and an optional format, which gives 1 to 2 arguments.
constexpr Member kNoteMembers[] = {
    {L"Body", kBody, MemberType::WritableProperty},
    {L"Categories", kCategories, MemberType::WritableProperty},
    {L"SaveAs", kSaveAs, MemberType::Method, 1, 2},
    {L"Subject", kSubject, MemberType::Property},
};
// Contacts and meeting requests offer only Subject.
constexpr Member kOtherMembers[] = {
    {L"Subject", kSubject, MemberType::Property},
};

// Per kind: the name the object reports as its kind (and logs calls under), the one Outlook
// interface it answers, and its member table.
struct KindTraits {
  const wchar_t* name;
  const IID* iid;
  std::span<const Member> members;
};

// Every kind other than Mail, Note and Contact falls to the default branch. In the shown enum that
// is MeetingRequest alone.
KindTraits TraitsOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::Mail:
      return {L"MailItem", &IID__MailItem, kMailMembers};
    case ItemKind::Note:
      return {L"NoteItem", &IID__NoteItem, kNoteMembers};
    case ItemKind::Contact:
      return {L"ContactItem", &IID__ContactItem, kOtherMembers};
    default:
      return {L"MeetingItem", &IID__MeetingItem, kOtherMembers};
  }
}

// One class for all item kinds. It shares the Item with the world, so every read and write goes
// straight to the test's Item and to any other object over the same item.
class ItemObject : public DispatchObject {
 public:
  ItemObject(const WorldPtr& world, std::shared_ptr<Item> item, const KindTraits& traits)
      : DispatchObject(world, traits.name, traits.iid, traits.members), item_(std::move(item)) {}

  // ItemData lets StandInOutlook::ItemBehind map a handed-out object back to its item.
  // ItemKeptOpen names the item whose held files stay open while this object lives.
  std::shared_ptr<Item> ItemData() const override { return item_; }
  const Item* ItemKeptOpen() const override { return item_.get(); }

 protected:
  // Property reads and method calls both arrive here. The default branch serves Subject, the one
  // id that every kind's table holds.
  Variant Get(DISPID id, const Args& args) override {
    Item& item = *item_;
    switch (id) {
      case kAttachments:
        // Each read makes a new Attachments object over the same mail.
        return NewAttachments(SharedWorld(), item_);
      case kBody:
        return Variant(item.body);
      case kCategories:
        return Variant(item.categories);
      case kFlagIcon:
        return Variant(item.flagIcon);
      // Save writes nothing: it only counts the call and marks the mail unchanged.
      case kSave:
        ++item.saveCount;
        item.dirty = false;
        return {};
      case kSaveAs:
        SaveAs(args);
        return {};
      case kShowCategoriesDialog:
        ShowCategoriesDialog();
        return {};
      default:
        return Variant(item.Subject());
    }
  }

  // Only the writable ids reach here: Body, Categories and FlagIcon. The default branch is
  // therefore FlagIcon.
  void Put(DISPID id, const Args& value) override {
    Item& item = *item_;
    switch (id) {
      // A body write leaves dirty alone, since dirty tracks changes to a mail.
      case kBody:
        item.body = value.Text(0);
        break;
      case kCategories:
        item.categories = value.Text(0);
        item.dirty = true;
        break;
      default: {
        const int32_t icon = value.Int(0);
        // Values outside olNoFlagIcon..olRedFlagIcon fail as an invalid value, and the flag keeps
        // its old number.
        if (icon < olNoFlagIcon || icon > olRedFlagIcon) FailInvalidValue();
        item.flagIcon = icon;
        item.dirty = true;
      }
    }
  }

 private:
  // Outlook may keep the file it wrote open for a while.
  void SaveAs(const Args& args) const {
    // The format is checked before anything is written, so a wrong format leaves no file behind.
    const std::wstring path = args.Text(0);
    if (args.Has(1)) {
      const int32_t type = args.Int(1);
      if (type != olMSG && type != olMSGUnicode) FailInvalidValue();
    }
    // WriteFileContent returns a Win32 error, with 0 meaning success. The file is held only after
    // the write succeeds.
    if (const DWORD error = WriteFileContent(path, WriteItemFile(*item_)))
      Fail(L"Cannot save \"" + path + L"\". " + SystemErrorMessage(error));
    World().HoldFile(*item_, path);
  }

  // Without a scripted dialog nothing changes. The mail is marked dirty only when the choice
  // differs from what was shown, so choosing the same categories again leaves it clean.
  void ShowCategoriesDialog() const {
    const auto& choose = World().categoriesDialog;
    if (!choose) return;
    std::wstring chosen = choose(item_->categories);
    if (chosen == item_->categories) return;
    item_->categories = std::move(chosen);
    item_->dirty = true;
  }

  std::shared_ptr<Item> item_;
};

// The object keeps the mail and the attachment so it can check whether the attachment is still in
// the mail's list. ItemKeptOpen reports the mail, so a live attachment keeps the mail's held files
// open.
class AttachmentObject : public DispatchObject {
 public:
  enum : DISPID { kDisplayName = 1, kFileName, kSaveAsFile, kDelete };
  static constexpr Member kMembers[] = {
      {L"DisplayName", kDisplayName, MemberType::Property},
      {L"FileName", kFileName, MemberType::Property},
      {L"SaveAsFile", kSaveAsFile, MemberType::Method, 1, 1},
      {L"Delete", kDelete, MemberType::Method},
  };

  AttachmentObject(const WorldPtr& world, std::shared_ptr<Item> mail, std::shared_ptr<Attachment> attachment)
      : DispatchObject(world, L"Attachment", &IID_Attachment, kMembers),
        mail_(std::move(mail)),
        attachment_(std::move(attachment)) {}

  const Item* ItemKeptOpen() const override { return mail_.get(); }

 protected:
  // The attachment is found by pointer identity in the mail's current list. Once any object has
  // deleted it, every member fails, a second Delete included.
  Variant Get(DISPID id, const Args& args) override {
    auto& attachments = mail_->attachments;
    const auto place = std::find(attachments.begin(), attachments.end(), attachment_);
    if (place == attachments.end()) Fail(L"The attachment has been deleted.");
    switch (id) {
      case kDisplayName:
        return Variant(attachment_->displayName);
      case kFileName:
        return Variant(attachment_->fileName);
      case kSaveAsFile:
        SaveAsFile(args.Text(0));
        return {};
      default:
        // The default branch is Delete. It removes the entry from the mail, while the data itself
        // lives on through attachment_ for as long as this object does.
        attachments.erase(place);
        mail_->dirty = true;
        return {};
    }
  }

 private:
  // Writes the stored bytes unchanged to the caller's path; the attachment's names play no part.
  void SaveAsFile(const std::wstring& path) const {
    if (const DWORD error = WriteFileContent(path, attachment_->content))
      Fail(L"Cannot save the attachment. Cannot create file: " + path + L". " + SystemErrorMessage(error));
  }

  std::shared_ptr<Item> mail_;
  std::shared_ptr<Attachment> attachment_;
};

// Reads mail_->attachments live, so Count and Item reflect adds and deletes made through any
// object over the same mail.
class AttachmentsObject : public DispatchObject {
 public:
  enum : DISPID { kCount = 1, kItem, kAdd };
  static constexpr Member kMembers[] = {
      {L"Count", kCount, MemberType::Property},
      {L"Item", kItem, MemberType::Method, 1, 1},
      {L"Add", kAdd, MemberType::Method, 1, 4},
  };

  AttachmentsObject(const WorldPtr& world, std::shared_ptr<Item> mail)
      : DispatchObject(world, L"Attachments", &IID_Attachments, kMembers), mail_(std::move(mail)) {}

  const Item* ItemKeptOpen() const override { return mail_.get(); }

 protected:
  Variant Get(DISPID id, const Args& args) override {
    auto& attachments = mail_->attachments;
    switch (id) {
      case kCount:
        return Variant(static_cast<int32_t>(attachments.size()));
      case kItem:
        // Item(1) gives attachments[0]; an index outside 1..Count fails.
        return Wrap(attachments[CollectionPosition(args, attachments.size())]);
      default:
        // The default branch is Add: the new attachment goes last, and the mail becomes dirty.
        attachments.push_back(Added(args));
        mail_->dirty = true;
        return Wrap(attachments.back());
    }
  }

 private:
  // Add(Source, Type, Position, DisplayName): a copy of the file, named
  // after the item it holds or else after itself. Position only places an
  // icon in a rich-text body, which the stand-in does not show. Outlook may
  // keep the file open for a while.
  std::shared_ptr<Attachment> Added(const Args& args) const {
    const std::wstring path = args.Text(0);
    // A type other than olByValue fails before the file is read.
    if (args.Has(1) && args.Int(1) != olByValue) FailInvalidValue();
    auto attachment = std::make_shared<Attachment>();
    // Any read failure gets this same text, whatever the system error was.
    if (ReadFileContent(path, attachment->content) != ERROR_SUCCESS)
      Fail(L"Cannot find this file. Verify the path and file name are correct.");
    // Bytes that parse as an item file are named after the item's subject. For example, a note
    // whose body is "Call Anna\r\nat 5" is named "Call Anna" and stored as "Call Anna.msg".
    if (const auto item = ReadItemFile(attachment->content)) {
      auto names = AttachedItemNames(item->Subject());
      attachment->displayName = std::move(names.displayName);
      attachment->fileName = std::move(names.fileName);
    } else {
      // The name is what follows the last backslash or slash: "C:\\docs\\a.txt" gives "a.txt".
      // With no separator, npos + 1 wraps to 0 and the whole path is taken.
      attachment->fileName = path.substr(path.find_last_of(L"\\/") + 1);
      attachment->displayName = attachment->fileName;
    }
    // A DisplayName argument (the fourth) replaces the display name only; fileName stays as
    // derived.
    if (args.Has(3)) attachment->displayName = args.Text(3);
    // The source file is held against the mail, not against the new attachment.
    World().HoldFile(*mail_, path);
    return attachment;
  }

  Variant Wrap(std::shared_ptr<Attachment> attachment) const {
    // Each Item or Add result is a new AttachmentObject over the same mail and attachment.
    return Hand(new AttachmentObject(SharedWorld(), mail_, std::move(attachment)));
  }

  std::shared_ptr<Item> mail_;
};

}  // namespace

Variant NewItemObject(const WorldPtr& world, std::shared_ptr<Item> item) {
  // The traits are taken before item is moved into the object.
  const KindTraits traits = TraitsOf(item->kind);
  return Hand(new ItemObject(world, std::move(item), traits));
}

Variant NewAttachments(const WorldPtr& world, std::shared_ptr<Item> mail) {
  return Hand(new AttachmentsObject(world, std::move(mail)));
}

}  // namespace standin
