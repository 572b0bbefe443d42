#pragma once
// The stand-in's objects, made over the world's data. Each New* makes a new
// object and hands it out holding its one reference.
#include <memory>
#include <vector>

#include "outlook/DispatchObject.h"

namespace standin {

using WorldPtr = std::shared_ptr<detail::World>;

// The world's one application, without references yet.
DispatchObject* NewApplication(const WorldPtr& world);

Variant NewNameSpace(const WorldPtr& world);
Variant NewExplorer(const WorldPtr& world);
Variant NewInspector(const WorldPtr& world);
Variant NewSelection(const WorldPtr& world, std::vector<std::shared_ptr<Item>> items);

// A MailItem, NoteItem, ContactItem or MeetingItem, by the item's kind.
Variant NewItemObject(const WorldPtr& world, std::shared_ptr<Item> item);
Variant NewAttachments(const WorldPtr& world, std::shared_ptr<Item> mail);

Variant NewStores(const WorldPtr& world);

}  // namespace standin
