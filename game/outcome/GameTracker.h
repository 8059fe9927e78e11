#pragma once
// Counts what the player takes during a level: collected ids, the targets
// still owed, the roles' skill charge and what dying entities carried.
// Stateless; everything goes into the level state.
#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

#include "common/Singleton.h"

namespace engine {
class Node;
}
class Entity;

class GameTracker {
 public:
  GameTracker();
  ~GameTracker();
  static GameTracker* GetInstance() { return Singleton<GameTracker>::GetInstance(); }

  // Routes the factories' dying and impact callbacks to this tracker. Safe
  // to call again.
  static void Install();
  static void Uninstall();
  // A new level: the gold boxes counted so far are forgotten.
  void BeginLevel();

  // An entity taken by the player: collected by a role, flown to the enemy,
  // exploded, impacted to death or an enemy killed.
  void Collect(Entity* entity);
  // Hands out what the entity carries (rising icons in `node`, default the
  // board's top container; the level state's obtained counts; analytics)
  // and zeroes it. True when it carried anything.
  bool CbtainCarried(Entity* entity, engine::Node* node = nullptr);

  // sender: the dying enemy's life component.
  void OnEnemyDying(void* sender, void* data);
  // sender: a board entity's life component; data: its may-die flag (bool*).
  void OnEntityDying(void* sender, void* data);
  // sender: a board entity's impact component.
  void OnEntityImpacted(void* sender, void* data);

  // Lowers a target still owed by one; false when nothing changed.
  static bool DecreaseTarget(const std::string& name);

  // The tombstone of a dead enemy: created hidden in `parent` at the
  // enemy's position one point higher, shown after `delay` seconds with
  // its movement "ShowTombstone". Null when the armature is missing.
  static engine::Node* ShowTombstone(engine::Node* parent, const engine::Vec2& position, float delay);
  static constexpr const char* kTombstoneArmature = "tombstone";

 private:
  // Held, so no other entity can take a counted box's address this level.
  std::map<Entity*, engine::RefPtr<Entity>> countedGoldBoxes_;
};
