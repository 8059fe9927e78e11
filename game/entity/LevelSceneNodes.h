#pragma once
// The nodes of the running level scene that entities and board helpers
// reach: the board's tile map, the surface node (cushions and other items
// under the pieces), the effect node and the top effect container. The
// elimination layer registers them when it is built and clears them when it
// dies; outside a level they are null and the helpers that need them do
// nothing. Not owned.
namespace engine {
class Node;
class TMXTiledMap;
}  // namespace engine

class LevelSceneNodes {
 public:
  static engine::TMXTiledMap* GetTileMap() { return tileMap_; }
  static void SetTileMap(engine::TMXTiledMap* map) { tileMap_ = map; }
  // The elimination layer itself (positions "in the layer" are in its space).
  static engine::Node* GetLayer() { return layer_; }
  static void SetLayer(engine::Node* node) { layer_ = node; }
  static engine::Node* GetSurfaceNode() { return surface_; }
  static void SetSurfaceNode(engine::Node* node) { surface_ = node; }
  // Where pooled entities' effects go after a restore.
  static engine::Node* GetEffectNode() { return effect_; }
  static void SetEffectNode(engine::Node* node) { effect_ = node; }
  // The top container (z 3000) that board entities' effects are launched into.
  static engine::Node* GetTopContainer() { return top_; }
  static void SetTopContainer(engine::Node* node) { top_ = node; }
  static void Clear() { tileMap_ = nullptr; layer_ = surface_ = effect_ = top_ = nullptr; }

 private:
  static inline engine::TMXTiledMap* tileMap_ = nullptr;
  static inline engine::Node* layer_ = nullptr;
  static inline engine::Node* surface_ = nullptr;
  static inline engine::Node* effect_ = nullptr;
  static inline engine::Node* top_ = nullptr;
};
