#pragma once
// One entity held inside another (a piece inside a container). While it
// holds something the list keeps the held entity first and the owner
// second, so the owner survives being moved between parents; Clear (or
// ReleaseEntity) breaks that cycle.
#include <vector>

#include "engine/Ref.h"
#include "entity/Entity.h"

class ComContainable : public Component {
 public:
  ~ComContainable() override;
  // Takes `entity` into the owner, which takes its place on the board.
  // Nothing happens when `entity` is null, is the owner, or has no parent.
  void ContainEntity(Entity* entity);
  // Puts the held entity back in the owner's cell, under `parent` (or the
  // owner's parent when null).
  void ReleaseEntity(engine::Node* parent);
  // Drops the held entities without putting them back.
  void Clear();
  Entity* GetContainedEntity() const { return list_.empty() ? nullptr : list_.front().get(); }
  bool IsEmpty() const { return list_.empty(); }

 private:
  std::vector<engine::RefPtr<Entity>> list_;
};
