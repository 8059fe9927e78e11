/*
 * Sets up the three containers a board is built into and registers them, with the layer and its
 * tile map, in the shared LevelSceneNodes. On release, the entities are taken out of the surface
 * and ground containers together with whatever they hold. Releasing twice does no harm, as the
 * second pass finds the containers empty.
 */
#include "board/LyrEliminationBase.h"

#include <vector>

#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"
#include "entity/ComContainable.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/LevelSceneNodes.h"

bool LyrEliminationBase::init() {
  if (!engine::Layer::init()) return false;
  surface_ = engine::create<engine::Node>();
  ground_ = engine::create<engine::Node>();
  top_ = engine::create<engine::Node>();
  if (surface_ == nullptr || ground_ == nullptr || top_ == nullptr) return false;
  addChild(surface_, kSurfaceZ);
  addChild(ground_, kGroundZ);
  addChild(top_, kTopZ);
  LevelSceneNodes::SetLayer(this);
  LevelSceneNodes::SetSurfaceNode(surface_);
  LevelSceneNodes::SetTopContainer(top_);
  // Reused and refilled pieces launch their effects above the board too.
  LevelSceneNodes::SetEffectNode(top_);
  return true;
}

LyrEliminationBase::~LyrEliminationBase() {
  ReleaseBoard();
  // A newer layer may have registered itself in the meantime; its registration must survive the
  // death of this one.
  if (LevelSceneNodes::GetLayer() == this) LevelSceneNodes::Clear();
}

void LyrEliminationBase::SetTileMap(engine::TMXTiledMap* map) {
  tileMap_ = map;
  LevelSceneNodes::SetTileMap(map);
}

namespace {
void ReleaseHeld(ComContainable* holder) {
  if (holder == nullptr) return;
  // The reference keeps the held entity alive past Clear, so it can still be removed with cleanup
  // afterwards.
  engine::RefPtr<Entity> held(holder->GetContainedEntity());
  holder->Clear();
  if (held) held->removeFromParentAndCleanup(true);
}

void ReleaseChildren(engine::Node* container) {
  if (container == nullptr) return;
  // Removing a child changes the container's own list, so the loop runs over a copy that also
  // keeps each node alive.
  std::vector<engine::RefPtr<engine::Node>> children(container->getChildren().begin(),
                                                     container->getChildren().end());
  for (auto& child : children) {
    if (auto* entity = dynamic_cast<Entity*>(child.get())) {
      ReleaseHeld(entity->FindComponent<ComContainable>());
      ReleaseHeld(entity->FindComponent<ComLockable>());
    }
    // Entities mark themselves free when removed with cleanup; other nodes
    // (decoration containers) just leave.
    child->removeFromParentAndCleanup(true);
  }
}
}  // namespace

void LyrEliminationBase::ReleaseBoard() {
  // The containers are null when init failed early, which ReleaseChildren accepts. The top
  // container is not emptied here.
  ReleaseChildren(surface_);
  ReleaseChildren(ground_);
}
