#include "gameplay/CtrlFall.h"

#include <string>
#include <unordered_map>

#include "data/PieceRules.h"
#include "entity/MapCell.h"
#include "entity/MapData.h"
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

void MovePiece(FallGrid& grid, int piece, int fx, int fy, int tx, int ty, FallStep& step, bool emitted) {
  grid.SetOccupant(tx, ty, piece);
  if (!emitted) grid.SetOccupant(fx, fy, -1);
  StepMoveInfo move;
  move.from = engine::Vec2(static_cast<float>(fx), static_cast<float>(fy));
  move.to = engine::Vec2(static_cast<float>(tx), static_cast<float>(ty));
  move.piece = piece;
  move.emitted = emitted;
  step.push_back(move);
}

// Whether the side cell (beside c, above the diagonal target) will still
// hand a piece down into the target, so c need not slide there.
bool SideFeedsTarget(const FallGrid& grid, int sx, int sy) {
  if (!grid.Valid(sx, sy) || grid.IsBlocked(sx, sy, FallGrid::kDown)) return false;
  if (grid.Fallable(sx, sy)) return true;
  return grid.Free(sx, sy) && grid.CanFallAbove(sx, sy);
}

bool TrySlide(FallGrid& grid, int x, int y, bool secondRule, FallStep& step) {
  int piece = grid.Occupant(x, y);
  const FallPiece& p = grid.Piece(piece);
  struct Side {
    int dx;
    FallGrid::Blocked diagonal;
  };
  const Side sides[2] = {{-1, FallGrid::kDownLeft}, {1, FallGrid::kDownRight}};
  for (const Side& s : sides) {
    int tx = x + s.dx, ty = y + 1;
    if (!grid.Free(tx, ty) || grid.IsBlocked(x, y, s.diagonal)) continue;
    bool go = p.slidesFreely;
    if (!go && !secondRule) go = !SideFeedsTarget(grid, x + s.dx, y);
    if (!go && secondRule) go = !grid.CanFallAbove(tx, ty);
    if (go) {
      MovePiece(grid, piece, x, y, tx, ty, step, false);
      return true;
    }
  }
  return false;
}
}  // namespace

bool CtrlFall::ComputeStep(FallGrid& grid, FallStep& step, const GridRefill& refill) {
  step.clear();
  for (int y = grid.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < grid.Width(); ++x) {
      int type = grid.Type(x, y);
      int piece = grid.Occupant(x, y);
      if (piece < 0 && type != MapCell::kEmission) continue;
      bool opensDown = grid.Free(x, y + 1) && !grid.IsBlocked(x, y, FallGrid::kDown);
      if (type == MapCell::kEmission) {
        if (!opensDown || !refill) continue;
        FallPiece fresh;
        if (!refill(x, y, fresh)) continue;
        int added = grid.AddPiece(fresh);
        MovePiece(grid, added, x, y, x, y + 1, step, true);
        continue;
      }
      if (piece < 0 || !grid.Piece(piece).fallEnabled) continue;
      if (opensDown) {
        MovePiece(grid, piece, x, y, x, y + 1, step, false);
        continue;
      }
      // A free cell below behind a border keeps the piece where it is.
      if (grid.Free(x, y + 1)) continue;
      if (TrySlide(grid, x, y, false, step)) continue;
      if (!grid.Fallable(x, y - 1)) TrySlide(grid, x, y, true, step);
    }
  }
  return !step.empty();
}

std::vector<FallStep> CtrlFall::ComputeAllSteps(FallGrid& grid, const GridRefill& refill) {
  std::vector<FallStep> steps;
  ComputeAllSteps(grid, refill, steps);
  return steps;
}

void CtrlFall::ComputeAllSteps(FallGrid& grid, const GridRefill& refill, std::vector<FallStep>& steps) {
  // Every move lowers a piece and pieces never outnumber the cells, so
  // the fall ends; the cap only guards against a broken grid.
  size_t cap = static_cast<size_t>(grid.Width()) * static_cast<size_t>(grid.Height() + 1) *
                   static_cast<size_t>(grid.Height() + 1) + 1;
  // The step records of an earlier fall are reused, so a fall writes into
  // memory it already has.
  size_t used = 0;
  while (used < cap) {
    if (steps.size() <= used) steps.emplace_back();
    if (!ComputeStep(grid, steps[used], refill)) break;
    ++used;
  }
  steps.resize(used);
  // A piece lands after a step in which it moves when it does not move in
  // the next one; after the last step every piece lands.
  std::vector<size_t> nextMove(grid.PieceCount(), 0);  // step index + 1 of its next move, 0 none
  for (size_t k = steps.size(); k-- > 0;) {
    for (StepMoveInfo& m : steps[k]) {
      m.lands = nextMove[m.piece] != k + 2;
      nextMove[m.piece] = k + 1;
    }
  }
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
    std::vector<Entity*> entities;
    Decide(entities);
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
    FallGrid fallGrid;
    fallGrid.Build(*grid, entities);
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
