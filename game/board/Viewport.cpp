/*
 * Scrolls the stage by moving a parallax node against a look-at point, the virtual role. MoveTo is
 * the single place that sets the scroll; gliding and following both call it from scheduled ticks.
 * A glide animates only the virtual role, and its tick turns the role's position into scroll.
 * StartShowFight picks a point between the two sides and glides there, and the end of a move is
 * reported through OnFinished.
 */
#include "board/Viewport.h"

#include <cmath>

#include "board/LyrStage.h"
#include "board/Parallax.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/TMXTiledMap.h"
#include "entity/Entity.h"

namespace {
constexpr const char* kMoveKey = "UpdateMoveTo";
constexpr const char* kFollowKey = "UpdateFollowRoles";
constexpr int kMoveTag = 4300;
}  // namespace

// A node itself, added as a child of the viewport, so the scene graph keeps it alive. The two raw
// pointers are its own children and live as long as it does; the tile map belongs elsewhere and is
// retained.
struct Viewport::Impl : engine::Node {
  engine::RefPtr<engine::TMXTiledMap> tileMap;
  Parallax* parallax = nullptr;      // child
  engine::Node* virtualRole = nullptr;  // child
  float speed = kDefaultSpeed;
  bool moving = false;
  bool following = false;
};

Viewport* Viewport::create() { return engine::create<Viewport>(); }

bool Viewport::init() {
  if (!engine::Node::init()) return false;
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  impl_->parallax = Parallax::create();
  impl_->virtualRole = engine::create<engine::Node>();
  if (impl_->parallax == nullptr || impl_->virtualRole == nullptr) return false;
  impl_->addChild(impl_->parallax);
  impl_->addChild(impl_->virtualRole);
  // Registered last, so a viewport whose parts could not be created is not published by init.
  InstanceGlobalAccess<Viewport>::SetInstance(this);
  return true;
}

Viewport::~Viewport() { InstanceGlobalAccess<Viewport>::ClearInstance(this); }

void Viewport::SetTileMap(engine::TMXTiledMap* map) { impl_->tileMap = map; }
engine::TMXTiledMap* Viewport::GetTileMap() const { return impl_->tileMap.get(); }
void Viewport::SetVirtualRoleMoveSpeed(float speed) { impl_->speed = speed; }
float Viewport::GetVirtualRoleMoveSpeed() const { return impl_->speed; }
Parallax* Viewport::GetParallax() const { return impl_->parallax; }
engine::Node* Viewport::GetVirtualRole() const { return impl_->virtualRole; }
bool Viewport::IsMoving() const { return impl_->moving; }
bool Viewport::IsFollowing() const { return impl_->following; }

void Viewport::MoveTo(const engine::Vec2& target) {
  // Done before the map check, so the look-at point moves even when there is no map to scroll by.
  impl_->virtualRole->setPosition(target);
  if (!impl_->tileMap) return;
  const engine::Vec2 world = impl_->tileMap->convertToWorldSpace(target);
  const float half = engine::Director::getInstance()->getDesignResolutionSize().width * 0.5f;
  // With a design width of 960, a world x of 700 puts the parallax at 480 - 700 = -220. The value
  // passed is always negative, so the layers are never pushed right of their start.
  if (world.x > half) impl_->parallax->setPosition(half - world.x, 0.f);
}

void Viewport::StartMoveTo(const engine::Vec2& target) {
  engine::Node* role = impl_->virtualRole;
  // Replaces a glide still under way. Its closing callback goes with it, so the interrupted move
  // does not call OnFinished.
  role->stopAllActionsByTag(kMoveTag);
  const float distance = role->getPosition().distance(target);
  // A speed of 0 or less (or nowhere to go) arrives at once instead of
  // dividing by it.
  if (impl_->speed <= 0.f || distance <= 0.f) {
    impl_->moving = false;
    // The stopped glide may have left its tick scheduled, and its callback can no longer remove
    // it.
    unschedule(kMoveKey);
    MoveTo(target);
    Finish();
    return;
  }
  impl_->moving = true;
  // Duration is distance over speed: 600 points at the default 200 take 3 seconds.
  auto* move = engine::MoveTo::create(distance / impl_->speed, target);
  auto* done = engine::CallFunc::create([this, target] {
    unschedule(kMoveKey);
    impl_->moving = false;
    // Lands exactly on the target, whatever position the last tick saw. Finish comes after this,
    // so a handler finds IsMoving false and the scroll settled.
    MoveTo(target);
    Finish();
  });
  auto* sequence = engine::Sequence::create(move, done);
  sequence->setTag(kMoveTag);
  role->runAction(sequence);
  schedule([this](float) { MoveTo(impl_->virtualRole->getPosition()); }, kMoveKey);
}

void Viewport::Finish() {
  if (OnFinished) OnFinished(this, nullptr);
}

void Viewport::StartShowFight() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  // Without a stage the callback still runs, so a caller waiting for OnFinished is not left
  // hanging.
  if (stage == nullptr) {
    Finish();
    return;
  }
  // Larger than real positions, so without roles no enemy counts as further right and the search
  // ends in Finish.
  float leftmost = 1e11f;
  for (auto& [id, role] : stage->roles) leftmost = std::min(leftmost, role->getPositionX());
  for (const LyrStage::Wave& wave : stage->enemyWaves)
    for (Entity* enemy : wave) {
      if (enemy->getPositionX() <= leftmost) continue;
      // One enemy right of the roles selects the wave, but the midpoint is taken from the wave's
      // first enemy, which may be a different one.
      const float first = wave.front()->getPositionX();
      // Whole points, rounded in two steps: 100 + 901.5 = 1001.5 becomes 1001, and halving gives
      // 500.
      const long sum = static_cast<long>(std::trunc(leftmost + first));
      StartMoveTo(engine::Vec2(static_cast<float>(sum / 2), 0.f));
      return;
    }
  Finish();
}

void Viewport::StartFollowRoles() {
  impl_->following = true;
  schedule([this](float dt) { UpdateFollowRoles(dt); }, kFollowKey);
}

void Viewport::StopFollowRoles() {
  impl_->following = false;
  unschedule(kFollowKey);
}

void Viewport::UpdateFollowRoles(float) {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr || stage->roles.empty()) return;
  // The front-most role leads; on a tie the first by id, the same every run.
  Entity* lead = nullptr;
  for (auto& [id, role] : stage->roles)
    if (lead == nullptr || role->getPositionX() > lead->getPositionX()) lead = role;
  engine::Node* parent = lead->getParent();
  // A role's position is relative to its parent, so it is converted before being compared with the
  // screen's centre.
  const engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(lead->getPosition()) : lead->getPosition();
  const float half = engine::Director::getInstance()->getDesignResolutionSize().width * 0.5f;
  if (world.x > half) MoveTo(lead->getPosition());
  // Also runs while the leader is left of the centre and nothing scrolls, so a later glide starts
  // from where the roles are.
  impl_->virtualRole->setPosition(lead->getPosition());
}
