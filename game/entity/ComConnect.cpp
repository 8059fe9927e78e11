#include "entity/ComConnect.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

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
      for (auto& [id, text] : c->GetConnectableTo()) {
        if (connectableIds_.emplace(id, text).second) {
          idsKey_ = -1;
          fresh_ = false;
        }
      }
    }
  }
  return connectableIds_;
}

void ComConnect::SetConnectableIds(const IdSet& ids) {
  connectableIds_ = ids;
  freshIds_ = ids;
  idsKey_ = freshKey_ = -1;
  fresh_ = true;
}

void ComConnect::RestoreConnectableIds() {
  // Nothing was added since: the list is the factory's already.
  if (fresh_) return;
  connectableIds_ = freshIds_;
  // A piece back from its pool holds its factory's list again, and its key.
  idsKey_ = freshKey_;
  fresh_ = true;
}

int ComConnect::NumberIds() const {
  // Lists are few (one per table row and a handful grown through lockers),
  // so the table only grows.
  static std::mutex guard;
  static std::map<std::vector<std::string>, int> keys;
  std::vector<std::string> list;
  list.reserve(connectableIds_.size());
  for (const auto& [id, text] : connectableIds_) list.push_back(id);
  std::lock_guard<std::mutex> lock(guard);
  idsKey_ = keys.emplace(std::move(list), static_cast<int>(keys.size())).first->second;
  if (fresh_) freshKey_ = idsKey_;
  return idsKey_;
}
