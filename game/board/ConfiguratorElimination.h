#pragma once
// Builds a level's board into the elimination layer: the board map, its
// position, decorations, the grid model, the hidden explosion indicators,
// cushions, pieces, containers, borders and the dimming mask. Used once per
// level while the level scene loads; what it builds lives on the layer.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class TMXTiledMap;
}
class Entity;
class LyrEliminationBase;
struct CiLevel;

class ConfiguratorElimination {
 public:
  using Properties = std::unordered_map<std::string, std::string>;

  ConfiguratorElimination();
  ~ConfiguratorElimination();
  ConfiguratorElimination(const ConfiguratorElimination&) = delete;
  ConfiguratorElimination& operator=(const ConfiguratorElimination&) = delete;

  void SetLayerGame(LyrEliminationBase* layer);
  // False when there is no layer or the board map cannot be loaded (a data
  // error); everything else that is wrong in the map is reported and skipped.
  bool Configure(const CiLevel* level);

  // The board steps one by one (Configure runs them in order).
  engine::TMXTiledMap* LoadTileMap(const std::string& path);
  void SetTileMapPosition(engine::TMXTiledMap* map, float offsetX, float offsetY);
  void CreateDecorations(engine::TMXTiledMap* map);
  void CreateExplosionIndications();
  void CreateEntitiesOnSurface(engine::TMXTiledMap* map);
  void CreateEntitiesOnGround(engine::TMXTiledMap* map, const CiLevel* level);
  void CreateEntitiesAttached(engine::TMXTiledMap* map);
  void CreateBorders(engine::TMXTiledMap* map);
  void CreateMaskLayer();

  // Applies a board tile's property set to an entity (integers read like
  // atoi: leading digits, 0 when none). Absent keys change nothing.
  static void SetProperties(Entity* entity, const Properties& properties);
  static int ReadInt(const std::string& text);
  // "w1,w2,..." as integers (atoi per entry: unparsable entries weigh 0).
  static std::vector<int> ParseWeights(const std::string& text);
  // The first property group of a tile's "Info" (empty when none).
  static Properties TileInfo(engine::TMXTiledMap* map, const std::string& layer, int x, int y, bool* present);
  // The same for a tile id (0: no tile).
  static Properties GidInfo(engine::TMXTiledMap* map, uint32_t gid, bool* present);

  static const char* MaskLayoutPath() { return "studio/scenes/game/layers/ui/elimination_mask/elimination_mask.csb"; }
  // Indicators are pooled for the whole process (tests count them).
  static size_t GetIndicatorPoolSize();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
