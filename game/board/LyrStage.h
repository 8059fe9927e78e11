#pragma once
// The battle stage above the board: its tile map, the node the actors stand
// in, the roles by id, the enemy waves, the roles' stand points and the
// decorative animations. Filled by ConfiguratorStage; lives with the level
// scene. The enemies in the waves and the stage's tile layers are retained
// by the stage and released with it.
#include <map>
#include <string>
#include <vector>

#include "engine/Scene.h"

class Entity;
namespace engine {
class TMXTiledMap;
}

class LyrStage : public engine::Layer {
 public:
  using Wave = std::vector<Entity*>;

  LyrStage();
  ~LyrStage() override;
  static LyrStage* create();
  bool init() override;

  // Retains the enemy while the stage lives.
  void AddToWave(size_t wave, Entity* enemy);
  // Keeps a node alive while the stage lives (the stage map's tile layers).
  void Retain(engine::Node* node);
  // Lets go of every wave enemy and retained node.
  void ReleaseRecords();

  engine::Node* popupNode = nullptr;
  engine::Node* middleNode = nullptr;  // "NodeMiddle", child of the stage map
  engine::Node* maskLayer = nullptr;
  engine::TMXTiledMap* tileMap = nullptr;
  std::map<std::string, Entity*> roles;  // by entity id; ordered, so ties resolve the same way every run
  std::vector<Wave> enemyWaves;
  std::map<std::string, std::vector<engine::Vec2>> roleLocations;  // colour -> stand points, ascending x
  std::map<engine::Node*, engine::Node*> animations;               // animation node -> its parent

 private:
  std::vector<engine::Node*> retained_;
};
