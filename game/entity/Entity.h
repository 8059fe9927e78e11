#pragma once
// A game object: a scene node with a config id and at most one component
// of each run-time type. Pieces, roles, enemies, bullets and decorations are
// all entities.
#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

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
  void SetConfigId(const std::string& id) { configId_ = id; }

  // Replaces any component of the same dynamic type (the old one is dropped
  // without OnDeattached), then attaches the new one. Null is ignored.
  void AddComponent(const std::shared_ptr<Component>& component);
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    auto it = components_.find(KeyOf<T>());
    if (it == components_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }
  // The raw pointer, for hot paths that must not touch the shared count.
  template <class T>
  T* FindComponent() const {
    auto it = components_.find(KeyOf<T>());
    return it == components_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  size_t GetComponentCount() const { return components_.size(); }
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (auto& [type, component] : components_) fn(*component);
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
  // A type's hash means hashing its mangled name, and lookups are on every
  // hot path, so each key carries its hash, worked out once per type. The
  // values are the standard ones, so the table (and the order in which
  // ForEachComponent visits components) is the same as with a plain
  // type_index key.
  struct ComponentKey {
    std::type_index type;
    size_t hash;
    bool operator==(const ComponentKey& other) const { return type == other.type; }
  };
  struct ComponentKeyHash {
    size_t operator()(const ComponentKey& key) const noexcept { return key.hash; }
  };
  static ComponentKey KeyOf(const std::type_info& type) { return ComponentKey{std::type_index(type), type.hash_code()}; }
  template <class T>
  static const ComponentKey& KeyOf() {
    static const ComponentKey key = KeyOf(typeid(T));
    return key;
  }

  std::string configId_;
  std::unordered_map<ComponentKey, std::shared_ptr<Component>, ComponentKeyHash> components_;
  bool inUse_ = false;
};
