#pragma once
// Tiled maps as nodes: a map node with one child per tile layer (file
// order), object groups as value maps, properties as values (text, as the
// file writes them).
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TMXParser.h"
#include "engine/Value.h"

namespace engine {

enum TMXTileFlags : uint32_t {
  kTMXTileHorizontalFlag = kTMXFlipHorizontal,
  kTMXTileVerticalFlag = kTMXFlipVertical,
  kTMXTileDiagonalFlag = kTMXFlipDiagonal,
  kTMXFlippedAll = kTMXFlagsMask,
};

ValueMap tmxPropertiesToValueMap(const TMXProperties& props);

// A tile layer; its batch texture is the sheet of the first tileset it uses.
class TMXLayer : public SpriteBatchNode {
 public:
  using Node::init;
  bool init(const TMXMapInfo& map, size_t layerIndex);
  const std::string& getLayerName() const { return info_.name; }
  Size getLayerSize() const { return Size(static_cast<float>(info_.width), static_cast<float>(info_.height)); }
  const Size& getMapTileSize() const { return tileSize_; }
  // GID at a tile coordinate (x from the left, y from the top), flip bits
  // masked; 0 outside the layer. flags receives the flip bits.
  uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) const;
  void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
  void removeTileAt(const Vec2& tileCoordinate);
  // Bottom-left corner of a tile in the layer's space.
  Vec2 getPositionAt(const Vec2& tileCoordinate) const;
  const ValueMap& getProperties() const { return properties_; }
  Value getProperty(const std::string& name) const;
  const std::vector<uint32_t>& getTiles() const { return info_.gids; }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  bool index(const Vec2& p, size_t& out) const;
  TMXLayerInfo info_;
  std::vector<TMXTilesetInfo> tilesets_;
  Size tileSize_;
  ValueMap properties_;
};

class TMXObjectGroup : public Ref {
 public:
  bool init(const TMXObjectGroupInfo& info, float mapPixelHeight);
  // With the object list already built (shared by maps made from one file).
  bool init(const TMXObjectGroupInfo& info, std::shared_ptr<const ValueVector> objects);
  // The objects as init lists them, for a map of that pixel height.
  static ValueVector buildObjects(const TMXObjectGroupInfo& info, float mapPixelHeight);
  const std::string& getGroupName() const { return name_; }
  // Each object: "id", "name", "type", "x", "y", "width", "height",
  // "rotation", "visible", "gid" (flip bits masked; tile objects only),
  // "points" / "polylinePoints" (vectors of {x, y}, y up) and its custom
  // properties. x, y is the bottom-left corner in map pixels with y up,
  // so (x + width / 2, y + height / 2) is the centre.
  const ValueVector& getObjects() const { return *objects_; }
  // The first object with that name; an empty map when there is none.
  ValueMap getObject(const std::string& name) const;
  const ValueMap& getProperties() const { return properties_; }
  Value getProperty(const std::string& name) const;
  Vec2 getPositionOffset() const { return offset_; }

 private:
  std::string name_;
  std::shared_ptr<const ValueVector> objects_ = std::make_shared<const ValueVector>();
  ValueMap properties_;
  Vec2 offset_;
};

class TMXTiledMap : public Node {
 public:
  // Null and a log line (category "tmx") when the file is missing or damaged.
  static TMXTiledMap* create(const std::string& tmxFile);
  // From map text; resourcePath is the folder tileset paths are relative to.
  static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);
  using Node::init;
  bool init(const TMXMapInfo& info);
  // From a parsed map kept by the map cache: the object lists are built once
  // per parsed map and shared (they are read-only).
  bool init(const std::shared_ptr<const TMXMapInfo>& shared);
  ~TMXTiledMap() override;

  // In tiles / in pixels.
  Size getMapSize() const { return Size(static_cast<float>(info_.width), static_cast<float>(info_.height)); }
  Size getTileSize() const { return Size(static_cast<float>(info_.tileWidth), static_cast<float>(info_.tileHeight)); }
  TMXLayer* getLayer(const std::string& name) const;
  std::vector<TMXLayer*> getLayers() const;
  TMXObjectGroup* getObjectGroup(const std::string& name) const;
  const std::vector<TMXObjectGroup*>& getObjectGroups() const { return groups_; }
  const ValueMap& getProperties() const { return properties_; }
  Value getProperty(const std::string& name) const;
  // Tile properties of a GID (flip bits ignored) as a map value; a null
  // value when the tile has none.
  Value getPropertiesForGID(uint32_t gid) const;
  bool getPropertiesForGID(uint32_t gid, Value** value);
  const TMXMapInfo& getMapInfo() const { return info_; }
  const std::string& getFileName() const { return file_; }

 private:
  bool initWith(const TMXMapInfo& info, const std::vector<std::shared_ptr<const ValueVector>>* objects);
  TMXMapInfo info_;
  std::string file_;
  ValueMap properties_;
  std::map<uint32_t, Value> tileProperties_;
  std::vector<TMXObjectGroup*> groups_;  // retained
};

}  // namespace engine
