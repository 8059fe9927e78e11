#include "gameplay/CtrlFall.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "data/PieceRules.h"
#include "entity/MapCell.h"
#include "entity/MapData.h"
#include "board/BorderHelper.h"
#include "board/OrthoTileMapHelper.h"
#include "common/InformationBox.h"
#include "engine/Action.h"
#include "engine/TMXTiledMap.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComFall.h"
#include "entity/Entity.h"
#include "gameplay/CompletionCallback.h"

namespace {
constexpr int kFallActionTag = 0x5a11;
constexpr float kEmitFadeSeconds = 0.2f;

// Whether a border slot of the map (within the board's border grid) holds
// a border.
bool MapBorderAt(const MapData& map, long row, long column) {
  const long rows = 2L * map.GetHeight() + 1, columns = 2L * map.GetWidth() + 1;
  if (row < 0 || column < 0 || row >= rows || column >= columns) return false;
  if (row >= static_cast<long>(map.borders.size())) return false;
  const auto& slots = map.borders[static_cast<size_t>(row)];
  return column < static_cast<long>(slots.size()) && slots[static_cast<size_t>(column)] != nullptr;
}

// Whether any border slot from the cell's row to the row below, between the
// column left of it and the column right of it, holds a border (nothing
// else can close a step out of the cell).
bool AnyMapBorderNear(const MapData& map, int x, int y) {
  for (long r = 2L * y + 1; r <= 2L * y + 3; ++r) {
    for (long c = 2L * x - 1; c <= 2L * x + 3; ++c) {
      if (MapBorderAt(map, r, c)) return true;
    }
  }
  return false;
}

bool AnyMapBorder(const MapData& map) {
  const size_t rows = std::min(map.borders.size(), static_cast<size_t>(2L * map.GetHeight() + 1));
  const size_t columns = static_cast<size_t>(2L * map.GetWidth() + 1);
  for (size_t r = 0; r < rows; ++r) {
    const auto& row = map.borders[r];
    const size_t n = std::min(row.size(), columns);
    if (MapData::AnySet(row.data(), n)) return true;
  }
  return false;
}

// The fall's view of the live grid, read straight from the map (the fall
// needs cell types, borders and two flags per piece, not a board value);
// entities[i] is the entity of fall piece i, one per occupied cell in
// reading order.
void BuildFallGrid(const MapData& map, FallGrid& grid, std::vector<Entity*>& entities) {
  const int w = map.GetWidth() < 0 ? 0 : map.GetWidth(), h = map.GetHeight() < 0 ? 0 : map.GetHeight();
  grid.Reset(w, h);  // every cell open and empty: only what differs is set
  entities.clear();
  const bool borders = AnyMapBorder(map);
  size_t at = 0;  // the cell's index, Index(x, y)
  for (int y = 0; y < h; ++y) {
    const auto& row = map.cells[static_cast<size_t>(y)];
    for (int x = 0; x < w; ++x, ++at) {
      const MapCell& cell = row[static_cast<size_t>(x)];
      grid.SetTypeAt(at, static_cast<uint8_t>(cell.type));
      if (borders && AnyMapBorderNear(map, x, y)) {
        uint8_t moves = 0;
        const engine::Vec2 c(static_cast<float>(x), static_cast<float>(y));
        if (BorderHelper::IsBlocked(map, c, engine::Vec2(c.x, c.y + 1))) moves |= FallGrid::kDown;
        if (BorderHelper::IsBlocked(map, c, engine::Vec2(c.x - 1, c.y + 1))) moves |= FallGrid::kDownLeft;
        if (BorderHelper::IsBlocked(map, c, engine::Vec2(c.x + 1, c.y + 1))) moves |= FallGrid::kDownRight;
        if (BorderHelper::IsBlocked(map, c, engine::Vec2(c.x - 1, c.y))) moves |= FallGrid::kLeft;
        if (BorderHelper::IsBlocked(map, c, engine::Vec2(c.x + 1, c.y))) moves |= FallGrid::kRight;
        grid.SetBlockedAt(at, moves);
      }
      Entity* occupant = cell.occupant;
      if (occupant == nullptr) continue;
      FallPiece piece;
      const auto* fall = occupant->FindComponent<ComFall>();
      piece.fallEnabled = fall != nullptr && fall->fallEnabled;
      piece.slidesFreely = occupant->GetConfigId() == PieceRules::kFalling;
      grid.SetOccupantAt(at, grid.AddPiece(piece));
      entities.push_back(occupant);
    }
  }
}

}  // namespace

bool CtrlFall::ComputeStep(FallGrid& grid, FallStep& step, const GridRefill& refill) {
  return FallGrid::ComputeStep(grid, step, refill);
}

std::vector<FallStep> CtrlFall::ComputeAllSteps(FallGrid& grid, const GridRefill& refill) {
  std::vector<FallStep> steps;
  FallGrid::ComputeAllSteps(grid, refill, steps);
  return steps;
}

void CtrlFall::ComputeAllSteps(FallGrid& grid, const GridRefill& refill, std::vector<FallStep>& steps) {
  FallGrid::ComputeAllSteps(grid, refill, steps);
}

void CtrlFall::BuildGrid(const MapData& map, FallGrid& grid, std::vector<Entity*>& entities) {
  BuildFallGrid(map, grid, entities);
}

class CtrlFall::Impl : public engine::Node {
 public:
  static Impl* create() {
    auto* impl = new (std::nothrow) Impl();
    if (impl != nullptr && impl->init()) {
      impl->autorelease();
      return impl;
    }
    delete impl;
    return nullptr;
  }

  void Start(CtrlFall* owner) {
    if (!finished) return;
    owner_ = owner;
    finished = false;
    callback.Arm();
    ComputeOnBoard();
    stepIndex = 0;
    RunStep();
  }

  engine::Vec2 TargetOf(const engine::Vec2& cell) const {
    engine::Vec2 p;
    if (tileMap != nullptr) {
      OrthoTileMapHelper::GetTileCenterPosition(tileMap, cell, p);
      p = p + tileMap->getPosition();
    }
    return p;
  }

  // Decides the fall, then shows where it starts: which pieces come in at
  // which emission cell is settled on the grid before any node is added.
  void ComputeOnBoard() {
    if (grid == nullptr) {
      steps.clear();
      return;
    }
    Decide(fallEntities);
    PlaceArrivals();
    // The grid takes the final state now; the animation only shows it.
    std::unordered_map<Entity*, engine::Vec2> finalCell;
    for (FallStep& step : steps) {
      for (StepMoveInfo& m : step) finalCell[m.entity] = m.to;
    }
    for (auto& [entity, cell] : finalCell) Associate(entity, cell);
  }

  // Every step of the fall on a copy of the grid; the refill is asked for
  // the new pieces in the order they come in. Nothing is added or shown.
  void Decide(std::vector<Entity*>& entities) {
    BuildFallGrid(*grid, fallGrid, entities);
    auto refill = [&](int x, int y, FallPiece& piece) {
      Entity* fresh = nullptr;
      if (refillRequest) refillRequest(owner_, &fresh);
      if (fresh == nullptr) {
        InformationBox::Show("Refill gave no piece for emission cell " + std::to_string(x) + "," +
                             std::to_string(y));
        return false;
      }
      auto* fall = fresh->FindComponent<ComFall>();
      piece.fallEnabled = fall != nullptr && fall->fallEnabled;
      piece.slidesFreely = fresh->GetConfigId() == PieceRules::kFalling;
      entities.push_back(fresh);
      return true;
    };
    ComputeAllSteps(fallGrid, refill, steps);
    for (FallStep& step : steps) {
      for (StepMoveInfo& m : step) m.entity = entities[m.piece];
    }
  }

  // The new pieces wait hidden on their emission cells until their first
  // move shows them.
  void PlaceArrivals() {
    for (FallStep& step : steps) {
      for (StepMoveInfo& m : step) {
        if (!m.emitted) continue;
        Entity* fresh = m.entity;
        if (fresh->getParent() == nullptr && renderNode != nullptr) renderNode->addChild(fresh);
        fresh->setPosition(TargetOf(m.from));
        fresh->setVisible(false);
      }
    }
  }

  void Associate(Entity* entity, const engine::Vec2& cell) {
    if (auto* assoc = entity->FindComponent<ComCellAssociation>()) {
      assoc->AssociateCoord(cell);
      return;
    }
    for (auto& row : grid->cells) {
      for (auto& c : row) {
        if (c.occupant == entity) c.occupant = nullptr;
      }
    }
    if (MapCell* c = grid->GetCell(cell.x, cell.y)) c->occupant = entity;
  }

  void RunStep() {
    if (stepIndex >= steps.size()) {
      finished = true;
      callback.Fire(owner_, nullptr);
      return;
    }
    for (StepMoveInfo& m : steps[stepIndex]) {
      Entity* e = m.entity;
      e->stopActionByTag(kFallActionTag);
      auto* move = engine::MoveTo::create(unitDuration, TargetOf(m.to));
      move->setTag(kFallActionTag);
      e->runAction(move);
      if (m.emitted) {
        e->setVisible(true);
        e->setOpacity(0);
        auto* fade = engine::FadeTo::create(kEmitFadeSeconds, 255);
        fade->setTag(kFallActionTag + 1);
        e->runAction(fade);
      }
    }
    // The step ends on this node's clock, so a piece whose move someone
    // stopped still arrives and the fall still finishes.
    auto* end = engine::Sequence::create(engine::DelayTime::create(unitDuration),
                                         engine::CallFunc::create([this] { EndStep(); }));
    runAction(end);
  }

  void EndStep() {
    for (StepMoveInfo& m : steps[stepIndex]) {
      Entity* e = m.entity;
      e->stopActionByTag(kFallActionTag);
      e->setPosition(TargetOf(m.to));
      if (m.emitted && e->getNumberOfRunningActionsByTag(kFallActionTag + 1) == 0) e->setOpacity(255);
      if (m.lands) {
        if (auto* fall = e->FindComponent<ComFall>()) fall->OnFallFinished();
      }
    }
    ++stepIndex;
    RunStep();
  }

  CompletionCallback callback;
  RefillRequest refillRequest;
  float unitDuration = 1.0f;
  MapData* grid = nullptr;
  engine::Node* renderNode = nullptr;
  engine::TMXTiledMap* tileMap = nullptr;
  bool finished = true;
  std::vector<FallStep> steps;
  size_t stepIndex = 0;
  // Working storage of Decide, kept between falls so a fall reuses memory.
  FallGrid fallGrid;
  std::vector<Entity*> fallEntities;

 private:
  CtrlFall* owner_ = nullptr;
};

CtrlFall* CtrlFall::create() {
  auto* c = new (std::nothrow) CtrlFall();
  if (c != nullptr && c->init()) {
    c->autorelease();
    return c;
  }
  delete c;
  return nullptr;
}

bool CtrlFall::init() {
  if (!engine::Node::init()) return false;
  impl_ = Impl::create();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  return true;
}

CtrlFall::~CtrlFall() = default;

void CtrlFall::Start() { impl_->Start(this); }
bool CtrlFall::IsFinished() const { return impl_->finished; }
void CtrlFall::SetFallUnitDuration(float seconds) { impl_->unitDuration = seconds; }
float CtrlFall::GetFallUnitDuration() const { return impl_->unitDuration; }
void CtrlFall::SetGrid(MapData* grid) { impl_->grid = grid; }
void CtrlFall::SetRenderNode(engine::Node* node) { impl_->renderNode = node; }
void CtrlFall::SetTileMap(engine::TMXTiledMap* tileMap) { impl_->tileMap = tileMap; }
void CtrlFall::SetCallback(Callback callback) { impl_->callback.Set(std::move(callback)); }
void CtrlFall::SetRefillRequest(RefillRequest request) { impl_->refillRequest = std::move(request); }
