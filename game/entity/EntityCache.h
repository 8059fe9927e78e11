#pragma once
// Recycles board entities: one NodePool per config id. A pooled entity is
// handed out again once it has been removed from its parent with cleanup
// (see Entity), after a restore that gives it the state of a fresh one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"

class Entity;
class NodePool;
struct CiLevel;

class EntityCache {
 public:
  using Factory = std::function<Entity*(const std::string& configId)>;
  using LevelSource = std::function<const CiLevel*()>;
  using RestoreStep = std::function<void(Entity*)>;

  EntityCache();
  ~EntityCache();
  static EntityCache* GetInstance() { return Singleton<EntityCache>::GetInstance(); }

  // Builds new pool members (the entity factory); until set, nothing is built.
  void SetFactory(Factory factory);
  // The level being played (its targets and piece weights); null outside a level.
  void SetLevelSource(LevelSource source);
  // Extra resets for components that live in other modules (hit-point bar,
  // skill charge, resistance prompt), run at the end of every restore.
  void AddRestoreStep(RestoreStep step);
  void ClearRestoreSteps();

  // Null when the factory cannot build the id.
  Entity* GetEntity(const std::string& configId);
  // The fall controller's refill request: data points to an Entity* to fill.
  void OnFallRequestEntity(void* sender, void* data);
  // Gives an entity back to its pool explicitly (also removes it from its
  // parent, with cleanup).
  void ReleaseEntity(Entity* entity);
  std::vector<Entity*> GetAllEntities() const;
  // Drops every pool; entities still in the scene live on outside the cache.
  void Clear();

  // Resets an entity to what a fresh one shows (public for tests and the
  // round controller's reuse of pieces).
  void Restore(Entity* entity);
  bool ShouldFallDiamond() const;
  Entity* GetEntityRamdomly();

 private:
  // As above; `restored` tells whether the entity was restored on the way
  // (a pooled one) or comes as its factory made it (a new pool's first).
  Entity* GetEntity(const std::string& configId, bool& restored);
  Entity* GetEntityRamdomly(bool& restored);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
