/*
 * Keeps the stage's records and the references behind them. The constructor clears the registered
 * instance and init registers the new one. AddToWave and Retain each take one reference, and
 * ReleaseRecords, also run by the destructor, gives each of them back.
 */
#include "board/LyrStage.h"

#include "common/InstanceGlobalAccess.h"
#include "entity/Entity.h"

LyrStage::LyrStage() { InstanceGlobalAccess<LyrStage>::ClearInstance(); }

LyrStage::~LyrStage() {
  ReleaseRecords();
  InstanceGlobalAccess<LyrStage>::ClearInstance(this);
}

LyrStage* LyrStage::create() { return engine::create<LyrStage>(); }

bool LyrStage::init() {
  if (!engine::Layer::init()) return false;
  InstanceGlobalAccess<LyrStage>::SetInstance(this);
  return true;
}

void LyrStage::AddToWave(size_t wave, Entity* enemy) {
  if (enemy == nullptr) return;
  // Waves may arrive in any order: adding to wave 2 of an empty list first creates waves 0 and 1
  // empty.
  if (enemyWaves.size() <= wave) enemyWaves.resize(wave + 1);
  enemy->retain();
  enemyWaves[wave].push_back(enemy);
}

void LyrStage::Retain(engine::Node* node) {
  if (node == nullptr) return;
  node->retain();
  retained_.push_back(node);
}

void LyrStage::ReleaseRecords() {
  for (Wave& wave : enemyWaves)
    for (Entity* enemy : wave) {
      // Back to its pool: an enemy removed with cleanup (or never re-added
      // after culling) is free for the next level.
      if (enemy->getParent() != nullptr) enemy->removeFromParentAndCleanup(true);
      else enemy->SetInUse(false);
      // Comes last, since this may be the final reference and the lines above still use the enemy.
      enemy->release();
    }
  enemyWaves.clear();
  for (engine::Node* node : retained_) node->release();
  retained_.clear();
  roles.clear();
  animations.clear();
}
