// The application, its namespace and its windows: where every call of the
// add-in starts.
#include "outlook/FileBytes.h"
#include "outlook/ItemFile.h"
#include "outlook/Objects.h"

namespace standin {

namespace {

class ApplicationObject : public DispatchObject {
 public:
  enum : DISPID { kActiveWindow = 1, kCreateItem, kCreateItemFromTemplate, kGetNamespace };
  static constexpr Member kMembers[] = {
      {L"ActiveWindow", kActiveWindow, MemberType::Property},
      {L"CreateItem", kCreateItem, MemberType::Method, 1, 1},
      {L"CreateItemFromTemplate", kCreateItemFromTemplate, MemberType::Method, 1, 2},
      {L"GetNamespace", kGetNamespace, MemberType::Method, 1, 1},
  };

  explicit ApplicationObject(const WorldPtr& world)
      : DispatchObject(world, L"Application", &IID__Application, kMembers) {
    World().application = this;
  }
  ~ApplicationObject() override { World().application = nullptr; }

 protected:
  Variant Get(DISPID id, const Args& args) override {
    switch (id) {
      case kActiveWindow:
        return ActiveWindow();
      case kCreateItem:
        return Created(NewOfType(args.Int(0)));
      case kCreateItemFromTemplate:
        return Created(FromTemplate(args.Text(0)));
      default:
        if (!detail::SameName(args.Text(0), L"MAPI")) FailInvalidValue();
        return NewNameSpace(SharedWorld());
    }
  }

 private:
  Variant ActiveWindow() const {
    switch (World().activeWindow) {
      case detail::ActiveWindow::Explorer:
        return NewExplorer(SharedWorld());
      case detail::ActiveWindow::Inspector:
        return NewInspector(SharedWorld());
      default:
        return NoObject();
    }
  }

  static std::shared_ptr<Item> NewOfType(int32_t type) {
    switch (type) {
      case olMailItem:
        return NewMail();
      case olContactItem:
        return NewItem(ItemKind::Contact);
      case olNoteItem:
        return NewNote(L"");
      default:
        FailInvalidValue();
    }
  }

  // Outlook keeps the file open while the item opened from it lives.
  std::shared_ptr<Item> FromTemplate(const std::wstring& path) {
    std::string content;
    if (const DWORD error = ReadFileContent(path, content))
      Fail(L"Cannot open file: " + path + L". " + SystemErrorMessage(error));
    auto item = ReadItemFile(content);
    if (!item) Fail(L"Cannot open file: " + path + L". The file is not an Outlook item.");
    auto opened = std::make_shared<Item>(std::move(*item));
    World().HoldFile(*opened, path);
    return opened;
  }

  Variant Created(std::shared_ptr<Item> item) {
    World().createdItems.push_back(item);
    return NewItemObject(SharedWorld(), std::move(item));
  }
};

class NameSpaceObject : public DispatchObject {
 public:
  enum : DISPID { kApplication = 1, kStores };
  static constexpr Member kMembers[] = {
      {L"Application", kApplication, MemberType::Property},
      {L"Stores", kStores, MemberType::Property, 0, 0, true},
  };

  explicit NameSpaceObject(const WorldPtr& world) : DispatchObject(world, L"NameSpace", &IID__NameSpace, kMembers) {}

 protected:
  Variant Get(DISPID id, const Args&) override {
    if (id == kStores) return NewStores(SharedWorld());
    if (!World().application) Fail(L"The application has been closed.");
    return Variant(static_cast<IDispatch*>(World().application));
  }
};

class ExplorerObject : public DispatchObject {
 public:
  static constexpr Member kMembers[] = {{L"Selection", 1, MemberType::Property}};

  explicit ExplorerObject(const WorldPtr& world) : DispatchObject(world, L"Explorer", &IID__Explorer, kMembers) {}

 protected:
  Variant Get(DISPID, const Args&) override { return NewSelection(SharedWorld(), World().selection); }
};

class InspectorObject : public DispatchObject {
 public:
  static constexpr Member kMembers[] = {{L"CurrentItem", 1, MemberType::Property}};

  explicit InspectorObject(const WorldPtr& world) : DispatchObject(world, L"Inspector", &IID__Inspector, kMembers) {}

 protected:
  Variant Get(DISPID, const Args&) override {
    if (!World().inspectorItem) return NoObject();
    return NewItemObject(SharedWorld(), World().inspectorItem);
  }
};

// What was selected when the explorer's selection was read: later changes
// of the world's selection do not reach it.
class SelectionObject : public DispatchObject {
 public:
  enum : DISPID { kCount = 1, kItem };
  static constexpr Member kMembers[] = {
      {L"Count", kCount, MemberType::Property},
      {L"Item", kItem, MemberType::Method, 1, 1},
  };

  SelectionObject(const WorldPtr& world, std::vector<std::shared_ptr<Item>> items)
      : DispatchObject(world, L"Selection", &IID_Selection, kMembers), items_(std::move(items)) {}

 protected:
  Variant Get(DISPID id, const Args& args) override {
    if (id == kCount) return Variant(static_cast<int32_t>(items_.size()));
    return NewItemObject(SharedWorld(), items_[CollectionPosition(args, items_.size())]);
  }

 private:
  std::vector<std::shared_ptr<Item>> items_;
};

}  // namespace

DispatchObject* NewApplication(const WorldPtr& world) { return new ApplicationObject(world); }

Variant NewNameSpace(const WorldPtr& world) { return Hand(new NameSpaceObject(world)); }

Variant NewExplorer(const WorldPtr& world) { return Hand(new ExplorerObject(world)); }

Variant NewInspector(const WorldPtr& world) { return Hand(new InspectorObject(world)); }

Variant NewSelection(const WorldPtr& world, std::vector<std::shared_ptr<Item>> items) {
  return Hand(new SelectionObject(world, std::move(items)));
}

}  // namespace standin
