#include "entity/ComConnect.h"

#include "entity/ComLockable.h"

namespace {
Entity* HeldByLocker(Entity* e) {
  if (e == nullptr) return nullptr;
  auto* locker = e->FindComponent<ComLockable>();
  return locker != nullptr ? locker->GetContainedEntity() : nullptr;
}
bool Links(Entity* x, Entity* y) {
  if (x == nullptr || y == nullptr) return false;
  auto* c = x->FindComponent<ComConnect>();
  return c != nullptr && c->Accepts(y->GetConfigId());
}
}  // namespace

bool ComConnect::IsConnectableTo(Entity* a, Entity* b) {
  Entity* heldA = HeldByLocker(a);
  Entity* heldB = HeldByLocker(b);
  return Links(a, b) || (heldA != nullptr && Links(heldA, b)) || (heldB != nullptr && Links(a, heldB)) ||
         (heldA != nullptr && heldB != nullptr && Links(heldA, heldB));
}

const ComConnect::IdSet& ComConnect::GetConnectableTo() {
  Entity* held = HeldByLocker(owner_);
  if (held != nullptr && held != owner_) {
    if (auto* c = held->FindComponent<ComConnect>()) {
      for (auto& [id, text] : c->GetConnectableTo()) connectableIds.emplace(id, text);
    }
  }
  return connectableIds;
}

void ComConnect::SetConnectableIds(const IdSet& ids) {
  connectableIds = ids;
  freshIds_ = ids;
}

void ComConnect::RestoreConnectableIds() { connectableIds = freshIds_; }
