/*
 * Reads named shapes from the layers of a Tiled map and lays them on the board. Loading turns the
 * marked tiles of a layer into offsets from its centre tile; a query joins the offsets of several
 * names, drops duplicates and only then adds the target position. GetFormInMap also cuts the
 * result to the board. Loading and clearing both take a new revision, by which a holder of copied
 * forms can see that they are out of date.
 */
#include "board/TileForm.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "common/FixedText.h"
#include "entity/MapData.h"
#include "engine/TMXTiledMap.h"
#include "entity/LevelSceneNodes.h"

struct TileForm::Impl {
  struct Form {
    std::vector<engine::Vec2> offsets;
    int centers = 0;
  };
  // Keeps no order of its own, so the names list below holds the order in which layers were first
  // met. Both must change together.
  std::unordered_map<std::string, Form> forms;
  std::vector<std::string> names;
};

namespace {
// One counter serves all catalogues, so two instances never share a number. The first one handed
// out is 1, which leaves 0 free to mean "nothing cached yet".
uint64_t NextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

TileForm::TileForm() : impl_(std::make_unique<Impl>()), revision_(NextRevision()) {}
TileForm::~TileForm() = default;

bool TileForm::Load(const std::string& path) {
  engine::TMXTiledMap* map = engine::TMXTiledMap::create(path);
  if (map == nullptr) return false;
  // Holds the map through the parse; the release below matches it whatever the result.
  map->retain();
  bool ok = Load(map);
  map->release();
  return ok;
}

bool TileForm::Load(engine::TMXTiledMap* map) {
  if (map == nullptr) return false;
  // Filled aside and moved in after the last layer, so the old catalogue stays whole until the new
  // one is complete.
  Impl fresh;
  for (engine::TMXLayer* layer : map->getLayers()) {
    engine::Size size = layer->getLayerSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    Impl::Form form;
    // Keeps its default value when the layer has no "Center" tile. The offsets are still computed
    // then, so ask HasCenter before relying on them.
    engine::Vec2 center;
    // Cells are collected first and turned into offsets after the scan, since the centre may come
    // later than some of its members.
    std::vector<engine::Vec2> members;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        engine::Vec2 at(static_cast<float>(x), static_cast<float>(y));
        uint32_t gid = layer->getTileGIDAt(at);
        // Tiled uses gid 0 for an empty cell, which has no properties to look up.
        if (gid == 0) continue;
        engine::Value props = map->getPropertiesForGID(gid);
        if (props.getType() != engine::Value::Type::MAP) continue;
        auto it = props.asValueMap().find("Type");
        if (it == props.asValueMap().end()) continue;
        std::string type = it->second.asString();
        if (type == "Center") {
          // With several centres the last one wins; the content check reports it.
          center = at;
          ++form.centers;
          // The centre is a member too, with offset (0, 0), so a form covers the cell it is laid
          // on.
          members.push_back(at);
        } else if (type == "Form") {
          // A "Form" tile at (3, 1) around a centre at (2, 2) is stored as offset (-1, 1).
          members.push_back(at);
        }
      }
    }
    // Centre minus member: content is drawn with this convention, a form
    // laid on the board is the drawing turned half a turn about its centre.
    for (const engine::Vec2& m : members) form.offsets.emplace_back(center.x - m.x, center.y - m.y);
    const std::string& name = layer->getLayerName();
    // When two layers share a name, the later one replaces the shape but the name stays listed
    // once, at its first place.
    if (fresh.forms.find(name) == fresh.forms.end()) fresh.names.push_back(name);
    fresh.forms[name] = std::move(form);
  }
  *impl_ = std::move(fresh);
  revision_ = NextRevision();
  return true;
}

void TileForm::Clear() {
  impl_->forms.clear();
  impl_->names.clear();
  revision_ = NextRevision();
}

// An unknown name and a form without cells both give an empty list; HasForm tells them apart.
std::vector<engine::Vec2> TileForm::GetForm(const std::string& name) const {
  auto it = impl_->forms.find(name);
  if (it == impl_->forms.end()) return {};
  return it->second.offsets;
}

const std::vector<std::string>& TileForm::GetFormNames() const { return impl_->names; }

bool TileForm::HasForm(const std::string& name) const { return impl_->forms.count(name) != 0; }

bool TileForm::HasCenter(const std::string& name) const { return GetCenterCount(name) > 0; }

int TileForm::GetCenterCount(const std::string& name) const {
  auto it = impl_->forms.find(name);
  return it == impl_->forms.end() ? 0 : it->second.centers;
}

std::vector<engine::Vec2> TileForm::GetForm(const std::vector<std::string>& names,
                                            const engine::Vec2& position) const {
  std::vector<engine::Vec2> result;
  std::unordered_set<std::string> seen;
  std::string key;
  for (const std::string& name : names) {
    auto it = impl_->forms.find(name);
    // Unknown names are skipped, so the other forms still count.
    if (it == impl_->forms.end()) continue;
    for (const engine::Vec2& o : it->second.offsets) {
      // The text "x,y" identifies an offset. Comparing before the position is added is enough, as
      // the same position is added to each of them.
      key.clear();
      FixedText::Append(key, o.x);
      key += ',';
      FixedText::Append(key, o.y);
      if (seen.insert(key).second) result.push_back(o);
    }
  }
  for (engine::Vec2& c : result) c += position;
  return result;
}

void TileForm::ClipToMap(std::vector<engine::Vec2>& cells, const engine::Size& mapSize) {
  cells.erase(std::remove_if(cells.begin(), cells.end(),
                             [&](const engine::Vec2& c) {
                               // The upper bounds are exclusive: on a map 8 cells wide, column 7
                               // stays and column 8 goes.
                               return c.x < 0.f || c.y < 0.f || c.x >= mapSize.width || c.y >= mapSize.height;
                             }),
              cells.end());
}

std::vector<engine::Vec2> TileForm::GetFormInMap(const std::vector<std::string>& names,
                                                 const engine::Vec2& position) const {
  std::vector<engine::Vec2> cells = GetForm(names, position);
  engine::TMXTiledMap* map = LevelSceneNodes::GetTileMap();
  // Without a board map node the grid MapData was loaded from is the map.
  MapData* data = MapData::GetInstance();
  engine::Size size = map != nullptr ? map->getMapSize()
                                     : engine::Size(static_cast<float>(data->GetWidth()), static_cast<float>(data->GetHeight()));
  ClipToMap(cells, size);
  return cells;
}
