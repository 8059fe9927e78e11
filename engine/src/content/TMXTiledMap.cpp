/*
 * Turns parsed TMX data into a node tree: a map node with one child per tile layer, plus object
 * groups held beside the tree as value lists. Maps come from a file through loadTMXShared or from
 * text through parseTMX, and both routes end in initWith, which builds layers and then groups.
 * Each layer copies its cells and the tileset geometry, so drawing and cell edits never go back to
 * the map. Maps made from the same parsed file share read-only object lists. TMX counts y down
 * from the top and the nodes count it up, so positions are converted here.
 */
#include "engine/TMXTiledMap.h"

#include <mutex>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

ValueMap tmxPropertiesToValueMap(const TMXProperties& props) {
  // Values stay text, as the file writes them; Value converts on asInt etc.
  ValueMap out;
  // If a name occurs twice, the later entry wins.
  for (auto& p : props) out[p.name] = Value(p.value);
  return out;
}

// ------------------------------------------------------------------ layer

bool TMXLayer::init(const TMXMapInfo& map, size_t layerIndex) {
  if (!Node::init() || layerIndex >= map.layers.size()) return false;
  info_ = map.layers[layerIndex];
  // A layer draws with its tilesets' geometry and pictures; their
  // properties stay with the map.
  tilesets_.clear();
  tilesets_.reserve(map.tilesets.size());
  for (const TMXTilesetInfo& ts : map.tilesets) {
    TMXTilesetInfo& t = tilesets_.emplace_back();
    t.name = ts.name;
    t.firstGid = ts.firstGid;
    t.source = ts.source;
    t.tileWidth = ts.tileWidth;
    t.tileHeight = ts.tileHeight;
    t.spacing = ts.spacing;
    t.margin = ts.margin;
    t.tileCount = ts.tileCount;
    t.columns = ts.columns;
    t.imageSource = ts.imageSource;
    t.imageWidth = ts.imageWidth;
    t.imageHeight = ts.imageHeight;
  }
  // The map's cell size, which may differ from a tileset's tile size; it sets the grid step in
  // getPositionAt.
  tileSize_ = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
  properties_ = tmxPropertiesToValueMap(info_.properties);
  setName(info_.name);
  setVisible(info_.visible);
  // Clamped first because converting an out-of-range float to uint8_t is undefined; the added half
  // rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128.
  setOpacity(static_cast<uint8_t>(std::clamp(info_.opacity, 0.f, 1.f) * 255.f + 0.5f));
  setContentSize(Size(info_.width * tileSize_.width, info_.height * tileSize_.height));
  // Layer offsets grow downward in the map file, hence the sign change for y.
  setPosition(Vec2(info_.offsetX, -info_.offsetY));
  // The layer's own texture is the sheet of the first filled cell whose tileset is known. It does
  // not limit drawing, since draw picks a sheet for each tile; a layer with no such cell gets
  // none.
  for (uint32_t raw : info_.gids) {
    if (tmxStripFlags(raw) == 0) continue;  // empty cells, often most of a layer
    const TMXTilesetInfo* ts = map.tilesetForGid(raw);
    if (!ts) continue;
    setTexture(TextureCache::getInstance()->addImage(ts->imageSource, false));
    break;
  }
  return true;
}

// Maps a tile coordinate, row 0 at the top, to a place in the row-by-row gid list. Fractions are
// cut off: (3.7, 2.2) in a layer 10 wide gives 2 * 10 + 3 = 23. Out is meaningful only when this
// returns true.
bool TMXLayer::index(const Vec2& p, size_t& out) const {
  // Written as negated >= tests so that NaN is refused as well; a plain p.x < 0 would let it
  // through to the cast.
  if (!(p.x >= 0.f) || !(p.y >= 0.f) || p.x >= static_cast<float>(info_.width) ||
      p.y >= static_cast<float>(info_.height))
    return false;
  out = static_cast<size_t>(p.y) * static_cast<size_t>(info_.width) + static_cast<size_t>(p.x);
  // The gid list may be shorter than width times height, so the size is checked too.
  return out < info_.gids.size();
}

// Returns the gid without its flip bits, which go to flags if the caller wants them. A result of 0
// means an empty cell or a coordinate outside the layer.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) const {
  size_t i;
  if (!index(tileCoordinate, i)) {
    if (flags) *flags = static_cast<TMXTileFlags>(0);
    return 0;
  }
  uint32_t raw = info_.gids[i];
  if (flags) *flags = static_cast<TMXTileFlags>(raw & kTMXFlagsMask);
  return tmxStripFlags(raw);
}

// Stores gid as given, so flip bits may be included, and ignores coordinates outside the layer.
// Only this layer's copy changes, not the map's info_ or the shared parsed file; draw reads the
// new value the next time it runs.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
  size_t i;
  if (index(tileCoordinate, i)) info_.gids[i] = gid;
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }

// Gives the bottom-left corner of a cell in layer space, y up. With 10 rows of 32 by 32 cells,
// cell (2, 0) in the top row lies at (64, (10 - 0 - 1) * 32) = (64, 288). Coordinates are not
// range-checked.
Vec2 TMXLayer::getPositionAt(const Vec2& p) const {
  return Vec2(p.x * tileSize_.width, (static_cast<float>(info_.height) - p.y - 1.f) * tileSize_.height);
}

Value TMXLayer::getProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? Value() : it->second;
}

// Emits one quad per filled cell, row by row from the top of the map down. Everything is worked
// out from info_.gids on each call, so edits need no rebuild step.
void TMXLayer::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  Color4B color = state.modulatedColor();
  for (int y = 0; y < info_.height; ++y) {
    for (int x = 0; x < info_.width; ++x) {
      uint32_t raw = info_.gids[static_cast<size_t>(y) * info_.width + x];
      uint32_t gid = tmxStripFlags(raw);
      if (!gid) continue;
      const TMXTilesetInfo* ts = nullptr;
      // A gid belongs to the tileset with the highest firstGid not above it, whatever order the
      // tilesets come in. With first gids 1 and 65, gid 70 picks the second and becomes local tile
      // 5.
      for (auto& t : tilesets_)
        if (t.firstGid <= gid && (!ts || t.firstGid >= ts->firstGid)) ts = &t;
      if (!ts) continue;
      uint32_t local = gid - ts->firstGid;
      // Tiles are cut and drawn at their tileset's own size, falling back to the map's cell size.
      // One larger than the cell starts at the cell's bottom-left corner and reaches up and to the
      // right.
      int tw = ts->tileWidth > 0 ? ts->tileWidth : static_cast<int>(tileSize_.width);
      int th = ts->tileHeight > 0 ? ts->tileHeight : static_cast<int>(tileSize_.height);
      int columns = ts->columns;
      // The last tile in a row has no spacing after it, so one spacing is added before dividing. A
      // sheet 68 wide with margin 1, spacing 2 and 32-wide tiles has (68 - 2 + 2) / 34 = 2
      // columns.
      if (columns <= 0 && ts->imageWidth > 0) columns = (ts->imageWidth - 2 * ts->margin + ts->spacing) / (tw + ts->spacing);
      if (columns <= 0) columns = 1;
      // Tiles are numbered along the rows from the top-left. In a two-column sheet with margin 1,
      // spacing 2 and 32-pixel tiles, local tile 3 is column 1, row 1, and starts at (35, 35).
      Rect source(static_cast<float>(ts->margin + static_cast<int>(local % columns) * (tw + ts->spacing)),
                  static_cast<float>(ts->margin + static_cast<int>(local / columns) * (th + ts->spacing)),
                  static_cast<float>(tw), static_cast<float>(th));
      // A missing sheet is no error headless: its tiles show as placeholders.
      Texture2D* tex = TextureCache::getInstance()->addImage(ts->imageSource, false);
      Vec2 origin = getPositionAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
      bool flipH = raw & kTMXFlipHorizontal, flipV = raw & kTMXFlipVertical;
      // A diagonal flip swaps the axes; shown here as the matching mirror pair.
      if (raw & kTMXFlipDiagonal) std::swap(flipH, flipV);
      QuadCommand& q = drawQuad(list, world, Rect(origin, Size(static_cast<float>(tw), static_cast<float>(th))),
                                pathOf(tex), source, color, flipH, flipV, !tex || tex->isSmooth());
      q.pixelSnap = true;  // tiles meet edge to edge at any window scale
    }
  }
}

// ----------------------------------------------------------- object group

bool TMXObjectGroup::init(const TMXObjectGroupInfo& info, float mapPixelHeight) {
  // Builds a list of its own, for maps that have no shared one.
  return init(info, std::make_shared<const ValueVector>(buildObjects(info, mapPixelHeight)));
}

bool TMXObjectGroup::init(const TMXObjectGroupInfo& info, std::shared_ptr<const ValueVector> objects) {
  name_ = info.name;
  properties_ = tmxPropertiesToValueMap(info.properties);
  offset_ = Vec2(info.offsetX, -info.offsetY);
  // objects_ is never left null, because getObject dereferences it without a test.
  objects_ = objects ? std::move(objects) : std::make_shared<const ValueVector>();
  return true;
}

// Makes one ValueMap per object, in file order. It depends only on its arguments, which is what
// lets maps of the same parsed file share the result.
ValueVector TMXObjectGroup::buildObjects(const TMXObjectGroupInfo& info, float mapPixelHeight) {
  ValueVector out;
  for (auto& o : info.objects) {
    ValueMap m = tmxPropertiesToValueMap(o.properties);
    // The built-in fields are written after the custom properties, so a custom property called
    // "id" or "name" is overwritten by the real one.
    m["id"] = Value(o.id);
    m["name"] = Value(o.name);
    m["type"] = Value(o.type);
    m["width"] = Value(static_cast<double>(o.width));
    m["height"] = Value(static_cast<double>(o.height));
    m["rotation"] = Value(static_cast<double>(o.rotation));
    m["visible"] = Value(o.visible);
    // Tiled puts y at the top edge and down the map; tile objects at the
    // bottom edge. The engine wants the bottom-left corner, y up.
    float bottom = o.shape == TMXObjectShape::Tile ? o.y : o.y + o.height;
    m["x"] = Value(static_cast<double>(o.x + info.offsetX));
    // With a map 320 high and no offset, a rectangle at y 32 with height 64 has its bottom at 96
    // and ends up at 224; a tile object already given at y 96 gets the same 224.
    m["y"] = Value(static_cast<double>(mapPixelHeight - bottom - info.offsetY));
    if (o.gid) {
      m["gid"] = Value(static_cast<int64_t>(tmxStripFlags(o.gid)));
      m["flippedHorizontally"] = Value((o.gid & kTMXFlipHorizontal) != 0);
      m["flippedVertically"] = Value((o.gid & kTMXFlipVertical) != 0);
    }
    if (o.shape == TMXObjectShape::Polygon || o.shape == TMXObjectShape::Polyline) {
      ValueVector pts;
      for (auto& [px, py] : o.points) {
        ValueMap pt;
        pt["x"] = Value(static_cast<double>(px));
        // Points are relative to the object's position, so they only change sign; adding the map
        // height or group offset would count it twice.
        pt["y"] = Value(static_cast<double>(-py));
        pts.emplace_back(std::move(pt));
      }
      m[o.shape == TMXObjectShape::Polygon ? "points" : "polylinePoints"] = Value(std::move(pts));
    }
    out.emplace_back(std::move(m));
  }
  return out;
}

// Returns a copy of the first object with this name, or an empty map if there is none. Changing
// the copy leaves the shared list alone.
ValueMap TMXObjectGroup::getObject(const std::string& name) const {
  for (auto& v : *objects_) {
    auto& m = v.asValueMap();
    auto it = m.find("name");
    if (it != m.end() && it->second.asString() == name) return m;
  }
  return {};
}

Value TMXObjectGroup::getProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? Value() : it->second;
}

// -------------------------------------------------------------------- map

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
  auto info = loadTMXShared(tmxFile);
  if (!info) return nullptr;
  // Passing the shared pointer selects the init that reuses object lists. file_ is filled in
  // afterwards, so it is not yet set while init runs.
  auto* map = engine::create<TMXTiledMap>(info);
  if (map) map->file_ = tmxFile;
  return map;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
  TMXMapInfo info;
  std::string error;
  auto* fu = FileUtils::getInstance();
  // Any other file the parser asks for while reading the text comes through FileUtils.
  TMXFileLoader loader = [fu](const std::string& p, std::string& o) { return fu->readFile(p, o); };
  if (!parseTMX(tmxString, resourcePath, info, error, loader)) {
    logError("tmx", "map text: " + error);
    return nullptr;
  }
  // info is a local here, so the map copies it and builds its own object lists instead of using
  // the shared table.
  return engine::create<TMXTiledMap>(info);
}

bool TMXTiledMap::init(const TMXMapInfo& info) { return initWith(info, nullptr); }

bool TMXTiledMap::init(const std::shared_ptr<const TMXMapInfo>& shared) {
  if (!shared) return false;
  // Every level builds its maps again from the same few parsed files; their
  // object lists are the same each time. Keyed by the parsed map, which the
  // entry keeps alive so the key cannot be reused for another.
  struct Built {
    std::shared_ptr<const TMXMapInfo> source;
    std::vector<std::shared_ptr<const ValueVector>> objects;
  };
  static std::mutex guard;
  static std::unordered_map<const TMXMapInfo*, Built> built;
  // Forgotten with the parsed maps themselves; maps already made keep theirs.
  static const bool registered = (detail::registerParsedCache([] {
    std::lock_guard<std::mutex> lock(guard);
    built.clear();
  }), true);
  (void)registered;
  std::vector<std::shared_ptr<const ValueVector>> objects;
  {
    // Held while building too, so a second thread wanting the same map waits and then finds the
    // finished lists.
    std::lock_guard<std::mutex> lock(guard);
    auto it = built.find(shared.get());
    if (it == built.end()) {
      Built b{shared, {}};
      const float pixelHeight = static_cast<float>(shared->height * shared->tileHeight);
      for (auto& g : shared->objectGroups)
        b.objects.push_back(std::make_shared<const ValueVector>(TMXObjectGroup::buildObjects(g, pixelHeight)));
      it = built.emplace(shared.get(), std::move(b)).first;
    }
    // Copies the shared pointers out under the lock, so a later built.clear() cannot take the
    // lists away from this map.
    objects = it->second.objects;
  }
  return initWith(*shared, &objects);
}

// Common end of both init routes. When objects is given, its entry i must belong to
// objectGroups[i]; groups without an entry build their own list.
bool TMXTiledMap::initWith(const TMXMapInfo& info, const std::vector<std::shared_ptr<const ValueVector>>* objects) {
  if (!Node::init()) return false;
  info_ = info;
  properties_ = tmxPropertiesToValueMap(info_.properties);
  for (auto& ts : info_.tilesets)
    for (auto& [id, props] : ts.tileProperties) tileProperties_[ts.firstGid + id] = Value(tmxPropertiesToValueMap(props));
  setContentSize(Size(static_cast<float>(info_.width * info_.tileWidth), static_cast<float>(info_.height * info_.tileHeight)));
  for (size_t i = 0; i < info_.layers.size(); ++i) {
    auto* layer = engine::create<TMXLayer>(info_, i);
    if (!layer) return false;
    // The layer's index is its z order, so later layers in the file lie above earlier ones.
    addChild(layer, static_cast<int>(i), info_.layers[i].name);
  }
  float pixelHeight = static_cast<float>(info_.height * info_.tileHeight);
  for (size_t i = 0; i < info_.objectGroups.size(); ++i) {
    auto* group = new (std::nothrow) TMXObjectGroup();
    if (!group) return false;
    if (objects != nullptr && i < objects->size())
      group->init(info_.objectGroups[i], (*objects)[i]);
    else
      group->init(info_.objectGroups[i], pixelHeight);
    // Groups are not child nodes; the map holds the reference from new, and the destructor
    // releases it.
    groups_.push_back(group);
  }
  return true;
}

TMXTiledMap::~TMXTiledMap() {
  for (auto* g : groups_) g->release();
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
  for (auto* c : getChildren())
    if (auto* l = dynamic_cast<TMXLayer*>(c); l && l->getLayerName() == name) return l;
  return nullptr;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
  std::vector<TMXLayer*> out;
  for (auto* c : getChildren())
    if (auto* l = dynamic_cast<TMXLayer*>(c)) out.push_back(l);
  return out;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
  for (auto* g : groups_)
    if (g->getGroupName() == name) return g;
  return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? Value() : it->second;
}

Value TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
  auto it = tileProperties_.find(tmxStripFlags(gid));
  return it == tileProperties_.end() ? Value() : it->second;
}

// Hands out a pointer into the map's own table rather than a copy: it must not outlive the map,
// and changes made through it show in later lookups. Pass null to ask only whether the tile has
// properties.
bool TMXTiledMap::getPropertiesForGID(uint32_t gid, Value** value) {
  auto it = tileProperties_.find(tmxStripFlags(gid));
  if (it == tileProperties_.end()) return false;
  if (value) *value = &it->second;
  return true;
}

}  // namespace engine
