#pragma once
// The catalogue of named cell shapes ("forms"): bombs, skills and board
// mechanisms reach the cells of their forms laid at a target cell. Loaded
// from a Tiled map where every tile layer is one form (see docs/content.md).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "engine/Types.h"

namespace engine {
class TMXTiledMap;
}

class TileForm {
 public:
  TileForm();
  ~TileForm();
  static TileForm* GetInstance() { return Singleton<TileForm>::GetInstance(); }

  // Replaces the catalogue with the forms of the map at `path` (a content
  // path). False, and the catalogue kept, when the map cannot be loaded.
  bool Load(const std::string& path);
  // The same from a loaded map node.
  bool Load(engine::TMXTiledMap* map);
  void Clear();
  // A number no other state of any catalogue has had: it changes with every
  // load and clear, so a cache of forms can tell that it went stale.
  uint64_t Revision() const { return revision_; }

  std::vector<engine::Vec2> GetForm(const std::string& name) const;
  const std::vector<std::string>& GetFormNames() const;
  bool HasForm(const std::string& name) const;
  // Whether the form had a "Center" tile in its layer.
  bool HasCenter(const std::string& name) const;
  // "Center" tiles in the form's layer (exactly one is expected).
  int GetCenterCount(const std::string& name) const;
  // Union of the named forms laid at `position`: each cell once, forms in
  // the order named, offsets in their stored order.
  std::vector<engine::Vec2> GetForm(const std::vector<std::string>& names, const engine::Vec2& position) const;
  // The same without the cells outside the current board map.
  std::vector<engine::Vec2> GetFormInMap(const std::vector<std::string>& names, const engine::Vec2& position) const;
  // Clipping against an explicit map size in cells.
  static void ClipToMap(std::vector<engine::Vec2>& cells, const engine::Size& mapSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint64_t revision_ = 0;
};
