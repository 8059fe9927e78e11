#include "entity/ComContainable.h"

#include "entity/ComCellAssociation.h"

ComContainable::~ComContainable() {
  // Only reached once the cycle is broken; the list holds nothing then, but
  // drop it explicitly in case an owner dies with content.
  list_.clear();
}

void ComContainable::ContainEntity(Entity* entity) {
  Entity* owner = owner_;
  if (entity == nullptr || owner == nullptr || entity == owner) return;
  engine::Node* formerParent = entity->getParent();
  // A parentless entity has no place to hand over; holding it would leave
  // the container nowhere and the cycle unbroken.
  if (formerParent == nullptr) return;
  list_.emplace_back(entity);
  list_.emplace_back(owner);

  auto* entityCell = entity->FindComponent<ComCellAssociation>();
  engine::Vec2 coord = entityCell != nullptr ? entityCell->coord : engine::Vec2(-1.f, -1.f);
  engine::Vec2 position = entity->getPosition();
  int z = entity->getLocalZOrder();
  if (entityCell != nullptr) entityCell->DisassociateCoord();

  engine::RefPtr<engine::Node> keepParent(formerParent);
  entity->removeFromParentAndCleanup(false);
  owner->removeFromParentAndCleanup(false);
  formerParent->addChild(owner, z);
  owner->addChild(entity, -1);

  owner->setPosition(position);
  owner->setLocalZOrder(z);
  entity->setPosition(engine::Vec2::ZERO);
  entity->setLocalZOrder(-1);

  if (auto* ownerCell = owner->FindComponent<ComCellAssociation>()) ownerCell->AssociateCoord(coord);
}

void ComContainable::ReleaseEntity(engine::Node* parent) {
  if (list_.empty()) return;
  Entity* owner = owner_;
  engine::RefPtr<Entity> held = list_.front();
  std::vector<engine::RefPtr<Entity>> list;
  list.swap(list_);

  auto* ownerCell = owner != nullptr ? owner->FindComponent<ComCellAssociation>() : nullptr;
  engine::Vec2 coord = ownerCell != nullptr ? ownerCell->coord : engine::Vec2(-1.f, -1.f);
  engine::Vec2 position = owner != nullptr ? owner->getPosition() : held->getPosition();
  int z = owner != nullptr ? owner->getLocalZOrder() : held->getLocalZOrder();
  if (ownerCell != nullptr) ownerCell->DisassociateCoord();

  held->removeFromParentAndCleanup(false);
  held->setPosition(position);
  held->setLocalZOrder(z);
  if (auto* heldCell = held->FindComponent<ComCellAssociation>()) heldCell->AssociateCoord(coord);

  engine::Node* target = parent != nullptr ? parent : (owner != nullptr ? owner->getParent() : nullptr);
  if (target != nullptr) target->addChild(held.get(), z);
  // `list` releases every entry here, the owner's self-reference included.
}

void ComContainable::Clear() {
  std::vector<engine::RefPtr<Entity>> list;
  list.swap(list_);
  for (auto& e : list) {
    if (owner_ == nullptr || e.get() == owner_) continue;
    if (e->getParent() == owner_) e->removeFromParentAndCleanup(false);
    // Dropped for good: its pool may hand it out again.
    if (e->getParent() == nullptr) e->SetInUse(false);
  }
}
