#pragma once
// Which enemy the roles attack now, and who attacks it.
#include <vector>

class Entity;

class EnemyInfoHelper {
 public:
  // The leftmost living enemy of the current wave; null when every wave has
  // been passed, the wave has no living enemy, or there is no stage.
  static Entity* GetEnemyToAttck();
  // The stage's roles in table order (empty without a stage).
  static std::vector<Entity*> StageRoles();
};
