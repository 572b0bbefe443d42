// The profile's stores and their category lists.
#include <algorithm>

#include "outlook/Objects.h"

namespace standin {

namespace {

// Keeps the shared store and a position rather than a copy of the category, so each Name read sees
// the list as it is now. An index beyond the list's current end fails instead of reading past it.
class CategoryObject : public DispatchObject {
 public:
  static constexpr Member kMembers[] = {{L"Name", 1, MemberType::Property}};

  CategoryObject(const WorldPtr& world, std::shared_ptr<Store> store, size_t index)
      : DispatchObject(world, L"Category", &IID__Category, kMembers), store_(std::move(store)), index_(index) {}

 protected:
  Variant Get(DISPID, const Args&) override {
    if (index_ >= store_->categories.size()) Fail(L"The category has been deleted.");
    return Variant(store_->categories[index_].name);
  }

 private:
  std::shared_ptr<Store> store_;
  size_t index_;
};

// Count, Item and Add all work on the store's one categories vector. Any object sharing the store
// therefore sees an added category at once.
class CategoriesObject : public DispatchObject {
 public:
  enum : DISPID { kCount = 1, kItem, kAdd };
  static constexpr Member kMembers[] = {
      {L"Count", kCount, MemberType::Property},
      {L"Item", kItem, MemberType::Method, 1, 1},
      {L"Add", kAdd, MemberType::Method, 1, 3, true},
  };

  CategoriesObject(const WorldPtr& world, std::shared_ptr<Store> store)
      : DispatchObject(world, L"Categories", &IID__Categories, kMembers), store_(std::move(store)) {}

 protected:
  Variant Get(DISPID id, const Args& args) override {
    auto& categories = store_->categories;
    switch (id) {
      case kCount:
        return Variant(static_cast<int32_t>(categories.size()));
      case kItem:
        return Entry(args);
      // Only Add reaches the default branch. Added checks everything before push_back, so a
      // refused Add leaves the list unchanged. The new category is the last one: with three
      // categories it gets index 3.
      default:
        categories.push_back(Added(args));
        return Wrap(categories.size() - 1);
    }
  }

 private:
  // Item(index or name): a name gives the first category of that name, or
  // Nothing when there is none.
  Variant Entry(const Args& args) const {
    const auto& categories = store_->categories;
    // A number is checked against the list size by CollectionIndex; text is looked up by name.
    if (!args.IsText(0)) return Wrap(CollectionIndex(args.Int(0), categories.size()));
    const size_t found = Named(args.Text(0));
    return found < categories.size() ? Wrap(found) : NoObject();
  }

  size_t Named(const std::wstring& name) const {
    const auto& categories = store_->categories;
    const auto match = [&name](const Category& category) { return detail::SameName(category.name, name); };
    // Returns the first case-insensitive match, or the list size when there is none. With two
    // categories and no match it returns 2, which is why callers test found < size.
    return static_cast<size_t>(std::find_if(categories.begin(), categories.end(), match) - categories.begin());
  }

  // Add(Name, Color, ShortcutKey): a name that the list holds already is
  // refused; the shortcut key is not modelled.
  Category Added(const Args& args) const {
    // The colour is set only when a second argument is given, and it must lie from
    // olCategoryColorNone to olCategoryColorDarkMaroon.
    Category category{args.Text(0)};
    if (Named(category.name) < store_->categories.size()) Fail(L"A category with this name already exists.");
    if (args.Has(1)) {
      category.color = args.Int(1);
      if (category.color < olCategoryColorNone || category.color > olCategoryColorDarkMaroon) FailInvalidValue();
    }
    return category;
  }

  // Each call hands out a new object that shares the store.
  Variant Wrap(size_t index) const { return Hand(new CategoryObject(SharedWorld(), store_, index)); }

  std::shared_ptr<Store> store_;
};

class StoreObject : public DispatchObject {
 public:
  static constexpr Member kMembers[] = {{L"Categories", 1, MemberType::Property, 0, 0, true}};

  StoreObject(const WorldPtr& world, std::shared_ptr<Store> store)
      : DispatchObject(world, L"Store", &IID__Store, kMembers), store_(std::move(store)) {}

 protected:
  // Each read of Categories builds a new collection object over the same store.
  Variant Get(DISPID, const Args&) override { return Hand(new CategoriesObject(SharedWorld(), store_)); }

 private:
  std::shared_ptr<Store> store_;
};

class StoresObject : public DispatchObject {
 public:
  enum : DISPID { kCount = 1, kItem };
  static constexpr Member kMembers[] = {
      {L"Count", kCount, MemberType::Property},
      {L"Item", kItem, MemberType::Method, 1, 1},
  };

  explicit StoresObject(const WorldPtr& world) : DispatchObject(world, L"Stores", &IID__Stores, kMembers) {}

 protected:
  Variant Get(DISPID id, const Args& args) override {
    // The world's store list is read on each call, so stores added by the test show up in objects
    // that already exist.
    const auto& stores = World().stores;
    if (id == kCount) return Variant(static_cast<int32_t>(stores.size()));
    return Hand(new StoreObject(SharedWorld(), stores[Position(args)]));
  }

 private:
  // Item(index or display name): a name that no store has fails.
  size_t Position(const Args& args) const {
    const auto& stores = World().stores;
    if (!args.IsText(0)) return CollectionIndex(args.Int(0), stores.size());
    const std::wstring name = args.Text(0);
    // Names match without regard to case, and the first match wins.
    for (size_t i = 0; i < stores.size(); ++i)
      if (detail::SameName(stores[i]->name, name)) return i;
    FailNotFound();
  }
};

}  // namespace

// The Stores collection is the way into the store objects, created over the given world.
Variant NewStores(const WorldPtr& world) { return Hand(new StoresObject(world)); }

}  // namespace standin
