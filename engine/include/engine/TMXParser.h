#pragma once
// Reads maps as the Tiled editor writes them (.tmx, external .tsx tilesets)
// into plain data. TMXTiledMap builds nodes from this; the content tool and
// the fuzz target use it directly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// GID flag bits Tiled stores in the top of a tile id.
constexpr uint32_t kTMXFlipHorizontal = 0x80000000u;
constexpr uint32_t kTMXFlipVertical = 0x40000000u;
constexpr uint32_t kTMXFlipDiagonal = 0x20000000u;
constexpr uint32_t kTMXRotateHex120 = 0x10000000u;
constexpr uint32_t kTMXFlagsMask = 0xF0000000u;
inline uint32_t tmxStripFlags(uint32_t gid) { return gid & ~kTMXFlagsMask; }

// One custom property as written: type is Tiled's ("string" when absent).
struct TMXProperty {
  std::string name;
  std::string type = "string";
  std::string value;
};
using TMXProperties = std::vector<TMXProperty>;  // file order
const TMXProperty* tmxFindProperty(const TMXProperties& props, const std::string& name);

struct TMXTilesetInfo {
  std::string name;
  uint32_t firstGid = 1;
  std::string source;       // resolved .tsx path, "" when embedded
  int tileWidth = 0, tileHeight = 0;
  int spacing = 0, margin = 0;
  int tileCount = 0, columns = 0;
  std::string imageSource;  // resolved against the file that names it
  int imageWidth = 0, imageHeight = 0;
  TMXProperties properties;
  std::map<uint32_t, TMXProperties> tileProperties;  // by local tile id
};

struct TMXLayerInfo {
  std::string name;
  int width = 0, height = 0;
  bool visible = true;
  float opacity = 1.f;
  float offsetX = 0.f, offsetY = 0.f;
  TMXProperties properties;
  std::string encoding;            // "csv", "base64", "" (xml tiles)
  std::string compression;         // "", "zlib", "gzip"
  std::vector<uint32_t> gids;      // row-major from the top row, flags kept
};

enum class TMXObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile, Text };

struct TMXObjectInfo {
  int id = 0;
  std::string name, type;
  // As in the file: top-left origin, y downwards (tile objects: bottom-left).
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
  float rotation = 0.f;
  uint32_t gid = 0;  // flags kept
  bool visible = true;
  TMXObjectShape shape = TMXObjectShape::Rectangle;
  std::vector<std::pair<float, float>> points;  // relative to (x, y), file axes
  TMXProperties properties;
};

struct TMXObjectGroupInfo {
  std::string name;
  bool visible = true;
  float opacity = 1.f;
  float offsetX = 0.f, offsetY = 0.f;
  TMXProperties properties;
  std::vector<TMXObjectInfo> objects;
};

struct TMXMapInfo {
  std::string orientation = "orthogonal";
  std::string renderOrder = "right-down";
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // in pixels
  TMXProperties properties;
  std::vector<TMXTilesetInfo> tilesets;        // ascending firstGid
  std::vector<TMXLayerInfo> layers;            // file order (groups flattened)
  std::vector<TMXObjectGroupInfo> objectGroups;  // file order

  // The tileset a (flag-stripped) GID belongs to, or null.
  const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
  // Tile properties of a GID (flags ignored), or null when it has none.
  const TMXProperties* tilePropertiesForGid(uint32_t gid) const;
  const TMXLayerInfo* findLayer(const std::string& name) const;
  const TMXObjectGroupInfo* findObjectGroup(const std::string& name) const;
};

// Loads a file named by a map (external tileset); returns false when missing.
using TMXFileLoader = std::function<bool(const std::string& path, std::string& out)>;

// Parses TMX text. baseDir is the folder of the map file (with or without a
// trailing '/'), used to resolve tileset and image paths. On failure returns
// false and puts one line into error.
bool parseTMX(const std::string& xml, const std::string& baseDir, TMXMapInfo& out, std::string& error,
              const TMXFileLoader& loader = {});

// Reads a map through FileUtils (search paths apply). Errors are logged
// (category "tmx") and false is returned.
bool loadTMXFile(const std::string& path, TMXMapInfo& out, std::string* error = nullptr);
// The same, without a copy: the parsed map as the cache keeps it (null and
// logged on failure).
std::shared_ptr<const TMXMapInfo> loadTMXShared(const std::string& path, std::string* error = nullptr);

// Byte helpers, also used by the layout reader.
bool base64Decode(const std::string& text, std::string& out);
// Inflates zlib or gzip data (detected from the header).
bool inflateData(const std::string& in, std::string& out, size_t expectedSize);

}  // namespace engine
