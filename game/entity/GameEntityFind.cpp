#include "entity/GameEntityFind.h"

#include <algorithm>

#include "entity/MapData.h"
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

Entity* GameEntityFind::HitEntityOnGroundTest(const engine::Vec2& worldPoint) {
  for (auto& row : MapData::GetInstance()->cells) {
    for (auto& cell : row) {
      if (cell.occupant == nullptr) continue;
      auto* circle = cell.occupant->FindComponent<ComBoundingCircle>();
      if (circle != nullptr && circle->IsCollision(worldPoint)) return cell.occupant;
    }
  }
  return nullptr;
}
