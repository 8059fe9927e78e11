#pragma once
// Which enemy the roles attack now.
class Entity;

class EnemyInfoHelper {
 public:
  // The leftmost living enemy of the current wave; null when every wave has
  // been passed, the wave has no living enemy, or there is no stage.
  static Entity* GetEnemyToAttck();
};
