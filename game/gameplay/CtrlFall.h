#pragma once
// Lets pieces drop into free cells, slide past obstacles and brings new
// pieces in at the emission cells. The whole fall is decided at once as a
// list of steps (each moving piece moves one cell per step), the board grid
// takes the final state at once, then the steps are animated one after the
// other, each taking the unit duration.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "gameplay/FallGrid.h"
#include "gameplay/StepMoveInfo.h"

namespace engine {
class TMXTiledMap;
}
class Entity;
class MapData;

class CtrlFall : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  // Stores a ready-to-use new piece in the Entity* that `slot` points to.
  using RefillRequest = std::function<void(void* sender, void* slot)>;
  // For the step computation: a new piece for the emission cell (x, y);
  // false when there is none.
  using GridRefill = std::function<bool(int x, int y, FallPiece& piece)>;

  static CtrlFall* create();
  bool init() override;
  ~CtrlFall() override;

  // Computes and animates a fall; ignored while one is running. With
  // nothing to move the completion callback runs before Start returns.
  void Start();
  bool IsFinished() const;

  void SetFallUnitDuration(float seconds);
  float GetFallUnitDuration() const;
  void SetGrid(MapData* grid);
  void SetRenderNode(engine::Node* node);
  void SetTileMap(engine::TMXTiledMap* tileMap);
  void SetCallback(Callback callback);
  void SetRefillRequest(RefillRequest request);

  // One step on the grid (moves applied to it); false when nothing moved.
  static bool ComputeStep(FallGrid& grid, FallStep& step, const GridRefill& refill);
  // Every step until the board rests, landings marked; the grid ends in
  // the final state.
  static std::vector<FallStep> ComputeAllSteps(FallGrid& grid, const GridRefill& refill);
  // Same into `steps`, reusing the records it holds.
  static void ComputeAllSteps(FallGrid& grid, const GridRefill& refill, std::vector<FallStep>& steps);
  // The fall's grid of a live board, read straight from it: the same grid
  // as FallGrid::Build on its board value; entities[i] is fall piece i's.
  static void BuildGrid(const MapData& map, FallGrid& grid, std::vector<Entity*>& entities);

 private:
  class Impl;
  Impl* impl_ = nullptr;  // child node
};
