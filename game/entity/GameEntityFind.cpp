#include "entity/GameEntityFind.h"

#include <algorithm>
#include <cmath>

#include "entity/MapData.h"
#include "engine/Node.h"
#include "entity/ComBoundingCircle.h"
#include "entity/Entity.h"
#include "entity/LevelSceneNodes.h"

void GameEntityFind::TraverseEntitiesOnGround(Visitor fn, void* data) {
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& cell : row) {
      if (cell.occupant != nullptr) fn(cell.occupant, data);
    }
  }
}

void GameEntityFind::FindEntitiesOnGround(std::vector<Entity*>& out) {
  out.clear();
  TraverseEntitiesOnGround([](Entity* e, void* d) { static_cast<std::vector<Entity*>*>(d)->push_back(e); }, &out);
}

void GameEntityFind::FindEntitiesOnGround(const std::string& configId, std::vector<Entity*>& out) {
  out.clear();
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& cell : row) {
      if (cell.occupant != nullptr && cell.occupant->GetConfigId() == configId) out.push_back(cell.occupant);
    }
  }
}

void GameEntityFind::FindEntitiesOnGround(const std::set<std::string>& configIds, std::vector<Entity*>& out) {
  out.clear();
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& cell : row) {
      if (cell.occupant != nullptr && configIds.count(cell.occupant->GetConfigId()) != 0) out.push_back(cell.occupant);
    }
  }
}

void GameEntityFind::FindEntitiesOnGround(const std::vector<engine::Vec2>& cells, std::vector<Entity*>& out) {
  out.clear();
  MapData* data = MapData::GetInstance();
  std::vector<const MapCell*> hits;
  for (const engine::Vec2& c : cells) {
    if (c.x < 0.f || c.y < 0.f) continue;
    const MapCell* cell = data->GetCell(static_cast<int>(c.x), static_cast<int>(c.y));
    if (cell != nullptr && cell->occupant != nullptr) hits.push_back(cell);
  }
  std::sort(hits.begin(), hits.end(), [](const MapCell* a, const MapCell* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  for (const MapCell* cell : hits) {
    if (std::find(out.begin(), out.end(), cell->occupant) == out.end()) out.push_back(cell->occupant);
  }
}

std::vector<Entity*> GameEntityFind::FindEntitiesOnSurfaceByConfigId(const std::string& configId) {
  std::vector<Entity*> out;
  engine::Node* surface = LevelSceneNodes::GetSurfaceNode();
  if (surface == nullptr) return out;
  for (engine::Node* child : surface->getChildren()) {
    auto* e = dynamic_cast<Entity*>(child);
    if (e != nullptr && e->GetConfigId() == configId) out.push_back(e);
  }
  return out;
}

namespace {
// Whether a circle whose centre was estimated at `c` could hold the point.
// The estimate comes from the same transforms multiplied in another order,
// so it is off by rounding only; the slack is far wider than that.
bool CouldHold(const engine::Vec2& c, float radius, const engine::Vec2& p) {
  const float r = std::fabs(radius);
  const float slack = 1e-3f * (r + std::fabs(c.x) + std::fabs(c.y) + std::fabs(p.x) + std::fabs(p.y)) + 1e-3f;
  const float reach = r + slack;
  const float dx = c.x - p.x, dy = c.y - p.y;
  return dx * dx + dy * dy <= reach * reach;
}
// A point of a node's own space in its parent's space, estimated: the
// node's transform for the usual piece (no rotation, no skew) is a scale
// about the anchor and a move, worked out here without building the
// matrix; any other node takes the matrix.
engine::Vec2 InParent(const engine::Node* node, const engine::Vec2& point) {
  if (node->getRotation() != 0.f || node->getSkewX() != 0.f || node->getSkewY() != 0.f)
    return engine::PointApplyAffineTransform(point, node->getNodeToParentTransform());
  const engine::Vec2 ap = node->getAnchorPointInPoints();
  engine::Vec2 at = node->getPosition();
  if (node->isIgnoreAnchorPointForPosition()) at = engine::Vec2(at.x + ap.x, at.y + ap.y);
  return engine::Vec2(at.x + node->getScaleX() * (point.x - ap.x), at.y + node->getScaleY() * (point.y - ap.y));
}
}  // namespace

Entity* GameEntityFind::HitEntityOnGroundTest(const engine::Vec2& worldPoint) {
  // The exact test works a piece's whole chain of transforms out. Most pieces
  // are far from the finger, so a cheap estimate of each centre (the piece's
  // own transform on its parent's, worked out once per parent) rules them
  // out first; the few near enough get the exact test. So the answer is the
  // exact test's, taken in cell order as ever.
  const engine::Node* parent = nullptr;
  bool haveParent = false;
  engine::AffineTransform parentToWorld = engine::AffineTransform::IDENTITY;
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& cell : row) {
      Entity* e = cell.occupant;
      if (e == nullptr) continue;
      auto* circle = e->FindComponent<ComBoundingCircle>();
      if (circle == nullptr) continue;
      if (circle->GetOwner() == e) {
        if (!haveParent || e->getParent() != parent) {
          parent = e->getParent();
          haveParent = true;
          parentToWorld = parent != nullptr ? parent->getNodeToWorldTransform() : engine::AffineTransform::IDENTITY;
        }
        const engine::Vec2 inParent = InParent(e, circle->GetCenterPosition());
        if (!CouldHold(engine::PointApplyAffineTransform(inParent, parentToWorld), circle->GetRadius(), worldPoint))
          continue;
      }
      if (circle->IsCollision(worldPoint)) return e;
    }
  }
  return nullptr;
}
