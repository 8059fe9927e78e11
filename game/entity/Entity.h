#pragma once
// A game object: a scene node with a config id and at most one component
// of each run-time type. Pieces, roles, enemies, bullets and decorations are
// all entities.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Node.h"
#include "entity/ComponentBase.h"

class Entity;
using Component = ComponentBase<Entity>;

class Entity : public engine::Node {
 public:
  static Entity* create();
  bool init() override;
  ~Entity() override;

  const std::string& GetConfigId() const { return configId_; }
  void SetConfigId(const std::string& id) {
    configId_ = id;
    configKey_ = -1;
  }
  // The config id as a small number, the same for every entity of that id
  // in this process (for hot paths that would otherwise hash the text).
  int ConfigKey() const { return configKey_ >= 0 ? configKey_ : NumberConfigId(); }

  // Replaces any component of the same dynamic type (the old one is dropped
  // without OnDeattached), then attaches the new one. Null is ignored.
  void AddComponent(const std::shared_ptr<Component>& component);
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    const Slot* slot = Find(KeyOf<T>());
    return slot != nullptr ? std::static_pointer_cast<T>(slot->component) : nullptr;
  }
  // The raw pointer, for hot paths that must not touch the shared count.
  template <class T>
  T* FindComponent() const {
    // Entities of one kind add their components in the same order: where
    // this type sat last time is tried first.
    static std::atomic<uint32_t> lastSlot{0};
    const Slot* slot = Find(KeyOf<T>(), lastSlot);
    return slot != nullptr ? static_cast<T*>(slot->component.get()) : nullptr;
  }
  size_t GetComponentCount() const { return components_.size(); }
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (auto& slot : components_) fn(*slot.component);
  }

  // Pooling: an entity handed out by its pool stays in use until it is
  // cleaned up (removed from its parent with cleanup, however that is done:
  // a finished piece) or released explicitly. Detaching without cleanup
  // (culling, moving it between parents, putting it in a container) keeps
  // it in use.
  bool IsInUse() const { return inUse_; }
  void SetInUse(bool inUse);
  // Rises whenever an entity stops being in use (see NodePool).
  static uint64_t ReleaseVersion();
  void cleanup() override;

 private:
  // Lookups are on every hot path. An entity holds a handful of
  // components, so a short array in the order they were added beats a hash
  // table: each key carries the type's hash (worked out once per type) and
  // its type_info, so a probe is one integer compare, and the name compare
  // that type_info equality may need across shared libraries only happens
  // on a hash match. Most lookups ask for a component the entity lacks (a
  // piece without a lock or life): each of the first 64 types met also has
  // a bit, and an entity keeps the bits of what it holds, so such a lookup
  // is one test instead of a walk over every slot.
  struct ComponentKey {
    const std::type_info* type;
    size_t hash;
    uint64_t bit;  // 0: a type beyond the first 64, always walked
  };
  struct Slot {
    ComponentKey key;
    std::shared_ptr<Component> component;
  };
  static ComponentKey KeyOf(const std::type_info& type);
  template <class T>
  static const ComponentKey& KeyOf() {
    static const ComponentKey key = KeyOf(typeid(T));
    return key;
  }
  const Slot* Find(const ComponentKey& key) const {
    if ((held_ & key.bit) == 0 && key.bit != 0) return nullptr;
    for (const Slot& slot : components_) {
      if (slot.key.hash == key.hash && (slot.key.type == key.type || *slot.key.type == *key.type)) return &slot;
    }
    return nullptr;
  }
  const Slot* Find(const ComponentKey& key, std::atomic<uint32_t>& lastSlot) const {
    if ((held_ & key.bit) == 0 && key.bit != 0) return nullptr;
    const size_t last = lastSlot.load(std::memory_order_relaxed);
    if (last < components_.size() && components_[last].key.type == key.type) return &components_[last];
    const Slot* slot = Find(key);
    if (slot != nullptr) lastSlot.store(static_cast<uint32_t>(slot - components_.data()), std::memory_order_relaxed);
    return slot;
  }
  int NumberConfigId() const;
  std::string configId_;
  mutable int configKey_ = -1;  // -1: not numbered since the id was set
  std::vector<Slot> components_;
  uint64_t held_ = 0;  // the bits of the components' types
  bool inUse_ = false;
};
