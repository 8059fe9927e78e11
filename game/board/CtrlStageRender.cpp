/*
 * Detaches and reattaches stage nodes as the stage scrolls. Start takes a snapshot of the current
 * stage's animations, enemies and their parents, then schedules Check on that stage. Check hands
 * the decorations to the culling helper and handles living enemies itself. Enemies or animations
 * added to the stage after Start are not in the snapshot.
 */
#include "board/CtrlStageRender.h"

#include <map>

#include "board/LyrStage.h"
#include "board/NodeInvisibilityCulling.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Director.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

struct CtrlStageRender::Impl {
  std::map<engine::Node*, engine::Node*> animations;
  NodeInvisibilityCulling culling;
  // The parent is recorded while the enemy is still attached, because a detached enemy's getParent
  // is null and could not tell where to put it back.
  std::map<Entity*, engine::RefPtr<engine::Node>> enemies;  // enemy -> its parent
  engine::RefPtr<engine::Node> middle;
  // Starts at a position far off the stage so that the first check is not taken for an unscrolled
  // frame.
  float lastX = -99999.f;
  engine::Size visible;
  engine::Rect rect;

  void Init(LyrStage* stage) {
    animations = stage->animations;
    culling.Clear();
    for (auto& [node, parent] : animations)
      culling.Add(node, engine::Rect(-kMargin, -kMargin, 2 * kMargin, 2 * kMargin));
    enemies.clear();
    for (const LyrStage::Wave& wave : stage->enemyWaves)
      for (Entity* enemy : wave) enemies[enemy] = enemy->getParent();
    middle = stage->middleNode;
    visible = engine::Director::getInstance()->getVisibleSize();
    rect = engine::Rect(-kMargin, -kMargin, visible.width + 2 * kMargin, visible.height + 2 * kMargin);
  }

  void Check() {
    if (!middle) return;
    const float x = middle->getPositionX();
    if (x == lastX) return;  // the stage has not scrolled: nothing can have changed
    lastX = x;
    culling.Update();
    for (auto& [enemy, parent] : enemies) {
      auto* life = enemy->FindComponent<ComLife>();
      // Dead enemies are passed over, so this check neither detaches them nor puts them back.
      if (life == nullptr || life->GetHp() <= 0 || !parent) continue;
      // The enemy's position is local to its parent, so the remembered parent can convert it even
      // while the enemy is detached.
      const float worldX = parent->convertToWorldSpace(enemy->getPosition()).x;
      if (worldX < -kMargin || worldX > rect.size.width) {
        if (enemy->getParent() != nullptr) enemy->removeFromParentAndCleanup(false);
      } else if (enemy->getParent() == nullptr) {
        parent->addChild(enemy, enemy->getLocalZOrder());
      }
      // Refreshes the hit-point display of an enemy that came back.
      life->SetHp(life->GetHp());
    }
  }
};

CtrlStageRender::CtrlStageRender() : impl_(std::make_shared<Impl>()) {}
CtrlStageRender::~CtrlStageRender() = default;

void CtrlStageRender::Start() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return;
  impl_->Init(stage);
  // The callback holds only a weak pointer: the schedule does not keep Impl alive, and a call
  // after this object is gone does nothing.
  std::weak_ptr<Impl> weak = impl_;
  stage->schedule(
      [weak](float) {
        if (auto impl = weak.lock()) impl->Check();
      },
      kScheduleKey);
}

void CtrlStageRender::UpdateCheck() { impl_->Check(); }
