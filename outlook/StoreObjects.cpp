// The profile's stores and their category lists.
#include "outlook/Objects.h"

namespace standin {

namespace {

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

class CategoriesObject : public DispatchObject {
 public:
  enum : DISPID { kCount = 1, kItem, kAdd };
  static constexpr Member kMembers[] = {
      {L"Count", kCount, MemberType::Property},
      {L"Item", kItem, MemberType::Method, 1, 1},
      {L"Add", kAdd, MemberType::Method, 1, 3},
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
        return Wrap(CollectionIndex(args.Int(0), categories.size()));
      default:
        categories.push_back(Added(args));
        return Wrap(categories.size() - 1);
    }
  }

 private:
  // Add(Name, Color, ShortcutKey); the shortcut key is not modelled.
  static Category Added(const Args& args) {
    Category category{args.Text(0)};
    if (args.Has(1)) {
      category.color = args.Int(1);
      if (category.color < olCategoryColorNone || category.color > olCategoryColorDarkMaroon) FailInvalidValue();
    }
    return category;
  }

  Variant Wrap(size_t index) const { return Hand(new CategoryObject(SharedWorld(), store_, index)); }

  std::shared_ptr<Store> store_;
};

class StoreObject : public DispatchObject {
 public:
  static constexpr Member kMembers[] = {{L"Categories", 1, MemberType::Property}};

  StoreObject(const WorldPtr& world, std::shared_ptr<Store> store)
      : DispatchObject(world, L"Store", &IID__Store, kMembers), store_(std::move(store)) {}

 protected:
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
    const auto& stores = World().stores;
    if (id == kCount) return Variant(static_cast<int32_t>(stores.size()));
    return Hand(new StoreObject(SharedWorld(), stores[CollectionIndex(args.Int(0), stores.size())]));
  }
};

}  // namespace

Variant NewStores(const WorldPtr& world) { return Hand(new StoresObject(world)); }

}  // namespace standin
