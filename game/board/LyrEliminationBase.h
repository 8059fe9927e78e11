#pragma once
// What the board configurator builds into: the elimination layer's records
// (board tile map, surface / ground / top containers at z 1000 / 2000 /
// 3000, dimming mask). The level scene's elimination layer derives from it
// and adds the mask's fading; on its own it is the least layer a board can
// be built into (tools, tests, the content check).
#include "engine/Scene.h"

namespace engine {
class TMXTiledMap;
}

class LyrEliminationBase : public engine::Layer {
 public:
  static constexpr int kSurfaceZ = 1000;
  static constexpr int kGroundZ = 2000;
  static constexpr int kTopZ = 3000;

  bool init() override;
  ~LyrEliminationBase() override;

  engine::TMXTiledMap* GetTileMap() const { return tileMap_; }
  // Also makes it the board map the cell helpers work on.
  void SetTileMap(engine::TMXTiledMap* map);
  engine::Node* GetSurfaceContainer() const { return surface_; }
  engine::Node* GetGroundContainer() const { return ground_; }
  engine::Node* GetTopContainer() const { return top_; }
  engine::Node* GetMask() const { return mask_; }
  void SetMask(engine::Node* mask) { mask_ = mask; }

  // Gives the board's entities back to their pools (they are removed with
  // cleanup), so the next level reuses them. Also run when the layer dies.
  void ReleaseBoard();

 private:
  engine::TMXTiledMap* tileMap_ = nullptr;  // children of this layer, not owned
  engine::Node* surface_ = nullptr;
  engine::Node* ground_ = nullptr;
  engine::Node* top_ = nullptr;
  engine::Node* mask_ = nullptr;
};
