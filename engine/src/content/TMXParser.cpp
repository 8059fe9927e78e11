/*
 * Reads TMX tile maps into plain data: tilesets, layers of tile ids, object groups and properties.
 * loadTMXFile() copies from loadTMXShared(), which caches by path and calls parseTMX() on the
 * file's text. That checks the map header, then reads the tilesets and finally walks the layers,
 * handing tile data to base64Decode() and inflateData() as the encoding asks. The readers share a
 * Context that keeps the first error, and a failure anywhere stops the parse and empties the
 * result.
 */
#include "engine/TMXParser.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"

namespace engine {

namespace {

// A map bigger than this is damage, not content (and would exhaust memory).
constexpr long long kMaxTiles = 1ll << 22;

// Resolves a path against the directory of the file that mentions it: "maps/" and "../tiles/a.tsx"
// give "tiles/a.tsx". An empty name stays empty, so a missing source does not turn into the
// directory itself.
std::string joinPath(const std::string& dir, const std::string& rel) {
  if (rel.empty()) return rel;
  std::filesystem::path p(rel);
  if (p.is_absolute() || dir.empty()) return p.lexically_normal().string();
  return (std::filesystem::path(dir) / p).lexically_normal().string();
}

std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text belongs to the XML document, so the pointer must not outlive it.
const char* attr(const tinyxml2::XMLElement* e, const char* name, const char* fallback = "") {
  const char* v = e->Attribute(name);
  return v ? v : fallback;
}

// Text that does not start with a number and values beyond a billion either way give the fallback.
// Characters after the digits are ignored, so "32px" reads as 32.
int intAttr(const tinyxml2::XMLElement* e, const char* name, int fallback = 0) {
  const char* v = e->Attribute(name);
  if (!v) return fallback;
  char* end = nullptr;
  // strtol reports overflow through errno and does not clear it on success, so an old value has to
  // be reset first.
  errno = 0;
  long r = std::strtol(v, &end, 10);
  if (end == v || errno == ERANGE || r > 1000000000l || r < -1000000000l) return fallback;
  return static_cast<int>(r);
}

// Also rejects "nan" and "inf", which strtof accepts as numbers.
float floatAttr(const tinyxml2::XMLElement* e, const char* name, float fallback = 0.f) {
  const char* v = e->Attribute(name);
  if (!v) return fallback;
  char* end = nullptr;
  float r = std::strtof(v, &end);
  if (end == v || !std::isfinite(r)) return fallback;
  return r;
}

// Reads one unsigned number and leaves p just behind it. Commas and blanks are skipped alike. It
// fails at the end of the text, on another character, or above 4294967295; the full 32 bits are
// needed because tile ids carry flags in their top bits.
bool parseU32(const char*& p, const char* end, uint32_t& out) {
  while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',')) ++p;
  if (p >= end) return false;
  if (*p < '0' || *p > '9') return false;
  unsigned long long v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Checked after each digit, so v cannot grow far enough to overflow its 64 bits.
    if (v > 0xFFFFFFFFull) return false;
    ++p;
  }
  out = static_cast<uint32_t>(v);
  return true;
}

void readProperties(const tinyxml2::XMLElement* owner, TMXProperties& out) {
  const auto* props = owner->FirstChildElement("properties");
  if (!props) return;
  for (auto* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
    TMXProperty prop;
    prop.name = attr(p, "name");
    prop.type = attr(p, "type", "string");
    // Multi-line strings are written as the element's text instead.
    if (const char* v = p->Attribute("value"))
      prop.value = v;
    else if (const char* t = p->GetText())
      prop.value = t;
    // A later property of the same name replaces the earlier one.
    auto it = std::find_if(out.begin(), out.end(), [&](const TMXProperty& q) { return q.name == prop.name; });
    if (it != out.end())
      *it = std::move(prop);
    else
      out.push_back(std::move(prop));
  }
}

// State shared by the readers during one parse. The loader is borrowed from parseTMX()'s caller
// and is not owned.
struct Context {
  std::string baseDir;
  const TMXFileLoader* loader;
  std::string error;
  // Returns false so that a reader can report and leave in one statement. The first message is
  // kept, as it lies closest to the cause.
  bool fail(std::string msg) {
    if (error.empty()) error = std::move(msg);
    return false;
  }
};

// The dir argument is that of the file holding the tileset, which for an external one is not the
// map's, so image paths resolve from the right place.
bool readTilesetBody(const tinyxml2::XMLElement* ts, const std::string& dir, TMXTilesetInfo& info, Context& ctx) {
  info.name = attr(ts, "name");
  info.tileWidth = intAttr(ts, "tilewidth");
  info.tileHeight = intAttr(ts, "tileheight");
  info.spacing = intAttr(ts, "spacing");
  info.margin = intAttr(ts, "margin");
  info.tileCount = intAttr(ts, "tilecount");
  info.columns = intAttr(ts, "columns");
  if (info.tileWidth < 0 || info.tileHeight < 0) return ctx.fail("tileset '" + info.name + "' has a negative tile size");
  readProperties(ts, info.properties);
  if (const auto* img = ts->FirstChildElement("image")) {
    info.imageSource = joinPath(dir, attr(img, "source"));
    info.imageWidth = intAttr(img, "width");
    info.imageHeight = intAttr(img, "height");
  }
  for (auto* t = ts->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
    int id = intAttr(t, "id", -1);
    // The id becomes an unsigned key below, so a missing or negative one must be refused here.
    if (id < 0) return ctx.fail("tileset '" + info.name + "' has a tile without a valid id");
    TMXProperties props;
    readProperties(t, props);
    // Tiles without properties get no entry, which lets tilePropertiesForGid() answer null for
    // them.
    if (!props.empty()) info.tileProperties[static_cast<uint32_t>(id)] = std::move(props);
  }
  return true;
}

bool readTileset(const tinyxml2::XMLElement* ts, TMXMapInfo& map, Context& ctx) {
  TMXTilesetInfo info;
  // The first id comes from the map's own element even for an external tileset, since it depends
  // on the map. It must be at least 1 because id 0 means an empty cell.
  int first = intAttr(ts, "firstgid", -1);
  if (first < 1) return ctx.fail("tileset without a valid firstgid");
  info.firstGid = static_cast<uint32_t>(first);
  if (const char* source = ts->Attribute("source")) {
    info.source = joinPath(ctx.baseDir, source);
    std::string text;
    // An empty loader is treated like a missing file, so a map that refers to external tilesets
    // cannot be parsed without one.
    if (!*ctx.loader || !(*ctx.loader)(info.source, text)) return ctx.fail("missing tileset file " + info.source);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
      return ctx.fail("damaged tileset file " + info.source + ": " + doc.ErrorStr());
    const auto* root = doc.FirstChildElement("tileset");
    if (!root) return ctx.fail("tileset file " + info.source + " has no <tileset>");
    std::string src = info.source;
    if (!readTilesetBody(root, dirOf(src), info, ctx)) return false;
  } else if (!readTilesetBody(ts, ctx.baseDir, info, ctx)) {
    return false;
  }
  map.tilesets.push_back(std::move(info));
  return true;
}

bool readLayerData(const tinyxml2::XMLElement* layerEl, TMXLayerInfo& layer, Context& ctx) {
  const auto* data = layerEl->FirstChildElement("data");
  // The caller has checked that neither side is negative and that the product stays within
  // kMaxTiles.
  size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
  // Starts with empty cells, so a layer without a data element is valid and simply blank.
  layer.gids.assign(count, 0);
  if (!data) return true;
  if (data->FirstChildElement("chunk")) return ctx.fail("layer '" + layer.name + "': infinite maps are not supported");
  layer.encoding = attr(data, "encoding");
  layer.compression = attr(data, "compression");
  const char* text = data->GetText();
  std::string body = text ? text : "";
  if (layer.encoding == "csv") {
    if (!layer.compression.empty()) return ctx.fail("layer '" + layer.name + "': compressed CSV is not valid");
    const char* p = body.data();
    const char* end = p + body.size();
    // The text must hold exactly one number per cell; the index of the first failure tells how
    // many were read.
    for (size_t i = 0; i < count; ++i)
      if (!parseU32(p, end, layer.gids[i]))
        return ctx.fail("layer '" + layer.name + "': CSV data has " + std::to_string(i) + " of " +
                        std::to_string(count) + " tiles or a bad number");
    uint32_t extra;
    if (parseU32(p, end, extra)) return ctx.fail("layer '" + layer.name + "': CSV data has more tiles than the layer");
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',')) ++p;
    // parseU32() fails alike at the end of the text and on a stray character. Once trailing
    // separators are skipped, anything left over must be the latter.
    if (p != end) return ctx.fail("layer '" + layer.name + "': bad character in CSV data");
    return true;
  }
  if (layer.encoding == "base64") {
    std::string bytes;
    if (!base64Decode(body, bytes)) return ctx.fail("layer '" + layer.name + "': bad base64 data");
    if (layer.compression == "zlib" || layer.compression == "gzip") {
      std::string raw;
      // The size is known from the layer, four bytes per tile, so damaged data cannot unpack into
      // more memory than that.
      if (!inflateData(bytes, raw, count * 4))
        return ctx.fail("layer '" + layer.name + "': damaged " + layer.compression + " data");
      bytes.swap(raw);
    } else if (!layer.compression.empty()) {
      return ctx.fail("layer '" + layer.name + "': unsupported compression " + layer.compression);
    }
    // Checks uncompressed data too, and keeps the loop below from reading past the end of the
    // buffer.
    if (bytes.size() != count * 4)
      return ctx.fail("layer '" + layer.name + "': data holds " + std::to_string(bytes.size() / 4) + " of " +
                      std::to_string(count) + " tiles");
    for (size_t i = 0; i < count; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
      // Ids are stored with the lowest byte first and are put together by hand, so the result does
      // not depend on the machine's byte order. The bytes 05 00 00 80 give 0x80000005, which is
      // tile 5 with the top flag bit set.
      layer.gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
  }
  if (layer.encoding.empty()) {
    size_t i = 0;
    // In this form a layer may list fewer tiles than it has cells, and the rest stay empty; more
    // are an error.
    for (auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
      if (i >= count) return ctx.fail("layer '" + layer.name + "' has more tiles than the layer");
      layer.gids[i++] = t->UnsignedAttribute("gid", 0);
    }
    return true;
  }
  return ctx.fail("layer '" + layer.name + "': unknown encoding " + layer.encoding);
}

bool readObject(const tinyxml2::XMLElement* o, TMXObjectInfo& obj, Context& ctx) {
  obj.id = intAttr(o, "id");
  obj.name = attr(o, "name");
  // The class attribute is read where type is absent.
  obj.type = o->Attribute("type") ? attr(o, "type") : attr(o, "class");
  obj.x = floatAttr(o, "x");
  obj.y = floatAttr(o, "y");
  obj.width = floatAttr(o, "width");
  obj.height = floatAttr(o, "height");
  obj.rotation = floatAttr(o, "rotation");
  obj.gid = o->UnsignedAttribute("gid", 0);
  obj.visible = intAttr(o, "visible", 1) != 0;
  // The shape tests run in order and a later match replaces an earlier one, so a polygon child
  // outranks the tile id.
  if (obj.gid) obj.shape = TMXObjectShape::Tile;
  if (o->FirstChildElement("ellipse")) obj.shape = TMXObjectShape::Ellipse;
  if (o->FirstChildElement("point")) obj.shape = TMXObjectShape::Point;
  if (o->FirstChildElement("text")) obj.shape = TMXObjectShape::Text;
  const tinyxml2::XMLElement* poly = o->FirstChildElement("polygon");
  if (poly) obj.shape = TMXObjectShape::Polygon;
  if (!poly && (poly = o->FirstChildElement("polyline"))) obj.shape = TMXObjectShape::Polyline;
  if (poly) {
    const char* p = attr(poly, "points");
    // Reads pairs such as "0,0 16,0 16,8". A comma must directly follow the first number of a
    // pair, and strtof itself skips blanks before a number. The points are stored as written,
    // without adding the object's position.
    while (*p) {
      char* end = nullptr;
      float px = std::strtof(p, &end);
      if (end == p || *end != ',') return ctx.fail("object " + std::to_string(obj.id) + " has bad points");
      p = end + 1;
      float py = std::strtof(p, &end);
      if (end == p) return ctx.fail("object " + std::to_string(obj.id) + " has bad points");
      obj.points.emplace_back(px, py);
      p = end;
      while (*p == ' ') ++p;
    }
  }
  readProperties(o, obj.properties);
  return true;
}

// Offsets add up through nested groups: a layer at 5 inside a group at 10 ends up at 15.
float offsetOf(const tinyxml2::XMLElement* e, const char* name, float parent) { return parent + floatAttr(e, name); }

// Flattens the tree: layers inside groups go into the same lists as the others, in document order.
// The group's offset is passed down, and a hidden group hides what it contains.
bool readLayers(const tinyxml2::XMLElement* parent, TMXMapInfo& map, Context& ctx, float ox, float oy, bool visible,
                int depth) {
  // Bounds the recursion, so a deeply nested file gives an error rather than exhausting the stack.
  if (depth > 32) return ctx.fail("layer groups nested too deeply");
  for (auto* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
    std::string tag = e->Name();
    if (tag == "layer") {
      TMXLayerInfo layer;
      layer.name = attr(e, "name");
      layer.width = intAttr(e, "width", map.width);
      layer.height = intAttr(e, "height", map.height);
      // Multiplied as long long, because two sides that each fit an int can overflow it together,
      // as 100000 by 100000 would.
      if (layer.width < 0 || layer.height < 0 ||
          static_cast<long long>(layer.width) * layer.height > kMaxTiles)
        return ctx.fail("layer '" + layer.name + "' has a bad size");
      layer.visible = visible && intAttr(e, "visible", 1) != 0;
      layer.opacity = floatAttr(e, "opacity", 1.f);
      layer.offsetX = offsetOf(e, "offsetx", ox);
      layer.offsetY = offsetOf(e, "offsety", oy);
      readProperties(e, layer.properties);
      if (!readLayerData(e, layer, ctx)) return false;
      map.layers.push_back(std::move(layer));
    } else if (tag == "objectgroup") {
      TMXObjectGroupInfo group;
      group.name = attr(e, "name");
      group.visible = visible && intAttr(e, "visible", 1) != 0;
      group.opacity = floatAttr(e, "opacity", 1.f);
      group.offsetX = offsetOf(e, "offsetx", ox);
      group.offsetY = offsetOf(e, "offsety", oy);
      readProperties(e, group.properties);
      for (auto* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        TMXObjectInfo obj;
        if (!readObject(o, obj, ctx)) return false;
        group.objects.push_back(std::move(obj));
      }
      map.objectGroups.push_back(std::move(group));
    } else if (tag == "group") {
      if (!readLayers(e, map, ctx, offsetOf(e, "offsetx", ox), offsetOf(e, "offsety", oy),
                      visible && intAttr(e, "visible", 1) != 0, depth + 1))
        return false;
    }
    // Image layers carry no data the game reads; they are skipped.
  }
  return true;
}

}  // namespace

const TMXProperty* tmxFindProperty(const TMXProperties& props, const std::string& name) {
  for (auto& p : props)
    if (p.name == name) return &p;
  return nullptr;
}

// Picks the tileset with the highest first id not above the tile's. With first ids 1 and 101, tile
// 100 belongs to the first and 150 to the second. It does not rely on the list being sorted. Flag
// bits are removed beforehand, as they would make the id huge.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
  gid = tmxStripFlags(gid);
  if (gid == 0) return nullptr;
  const TMXTilesetInfo* found = nullptr;
  for (auto& ts : tilesets)
    if (ts.firstGid <= gid && (!found || ts.firstGid >= found->firstGid)) found = &ts;
  return found;
}

const TMXProperties* TMXMapInfo::tilePropertiesForGid(uint32_t gid) const {
  gid = tmxStripFlags(gid);
  const auto* ts = tilesetForGid(gid);
  if (!ts) return nullptr;
  // Properties are keyed by the number within the tileset: tile 150 with a first id of 101 is
  // number 49. The returned pointer points into this map and is valid only as long as the entry
  // is.
  auto it = ts->tileProperties.find(gid - ts->firstGid);
  return it == ts->tileProperties.end() ? nullptr : &it->second;
}

// With duplicate names, the first in document order is returned.
const TMXLayerInfo* TMXMapInfo::findLayer(const std::string& name) const {
  for (auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::findObjectGroup(const std::string& name) const {
  for (auto& g : objectGroups)
    if (g.name == name) return &g;
  return nullptr;
}

// Collects six bits per character and puts out a byte whenever eight are ready, so "TWFu" becomes
// "Man". Blanks and line breaks are skipped, because map files indent their data. Bits left over
// at the end are dropped, and missing padding is accepted. After a failure, out may hold a partial
// result.
bool base64Decode(const std::string& text, std::string& out) {
  out.clear();
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  int pad = 0;
  for (unsigned char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') { ++pad; continue; }
    else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    else return false;
    if (pad) return false;  // data after padding
    // Old bits shifted out at the top are harmless, since their bytes have already been written.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return pad <= 2;
}

// Unpacks in one call into a buffer of exactly the expected size. Data that needs more room does
// not reach the end of the stream, and data that gives less fails the size check at the end.
bool inflateData(const std::string& in, std::string& out, size_t expectedSize) {
  out.assign(expectedSize, '\0');
  z_stream zs{};
  // 15 + 32: accept both zlib and gzip headers.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&zs, Z_FINISH);
  size_t produced = zs.total_out;
  // Runs before the result is examined, so zlib's state is freed on failure as well.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return false;  // damaged, truncated or bigger than the layer
  out.resize(produced);
  return produced == expectedSize;
}

bool parseTMX(const std::string& xml, const std::string& baseDir, TMXMapInfo& out, std::string& error,
              const TMXFileLoader& loader) {
  // Cleared first, so nothing from an earlier map in the same object can mix with this one.
  out = TMXMapInfo{};
  error.clear();
  Context ctx{baseDir, &loader, {}};
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    error = std::string("damaged XML: ") + doc.ErrorStr();
    return false;
  }
  const auto* map = doc.FirstChildElement("map");
  if (!map) {
    error = "no <map> element";
    return false;
  }
  out.orientation = attr(map, "orientation", "orthogonal");
  out.renderOrder = attr(map, "renderorder", "right-down");
  // The -1 stands for a missing or unreadable attribute and makes the range check below reject the
  // map, while a size of 0 is allowed.
  out.width = intAttr(map, "width", -1);
  out.height = intAttr(map, "height", -1);
  out.tileWidth = intAttr(map, "tilewidth", -1);
  out.tileHeight = intAttr(map, "tileheight", -1);
  bool ok = true;
  if (out.orientation != "orthogonal") ok = ctx.fail("only orthogonal maps are supported, not " + out.orientation);
  else if (intAttr(map, "infinite") != 0) ok = ctx.fail("infinite maps are not supported");
  else if (out.width < 0 || out.height < 0 || out.tileWidth < 0 || out.tileHeight < 0 ||
           static_cast<long long>(out.width) * out.height > kMaxTiles)
    ok = ctx.fail("map size or tile size missing or out of range");
  if (ok) {
    readProperties(map, out.properties);
    for (auto* ts = map->FirstChildElement("tileset"); ok && ts; ts = ts->NextSiblingElement("tileset"))
      ok = readTileset(ts, out, ctx);
  }
  if (ok) {
    // Puts the tilesets in order of first id whatever order the file lists them in; equal ones
    // keep their file order.
    std::stable_sort(out.tilesets.begin(), out.tilesets.end(),
                     [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
    ok = readLayers(map, out, ctx, 0.f, 0.f, true, 0);
  }
  if (!ok) {
    error = ctx.error;
    // Throws away what was read so far, so a caller cannot take half a map for a whole one.
    out = TMXMapInfo{};
  }
  return ok;
}

// The result is shared and read-only; whoever needs to change it takes a copy through
// loadTMXFile(). On failure it returns null after logging, and the message is also copied to error
// if that is given.
std::shared_ptr<const TMXMapInfo> loadTMXShared(const std::string& path, std::string* error) {
  auto* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(path);
  // A map (and its external tilesets) is parsed once; every level built
  // from it afterwards copies the parsed data.
  static ParsedCache<TMXMapInfo> maps;
  std::string err;
  std::shared_ptr<const TMXMapInfo> info;
  if (full.empty()) {
    err = "missing map file";
  } else {
    info = maps.get(full, [&](TMXMapInfo& parsed) {
      std::string text;
      if (!fu->readFile(full, text)) {
        err = "missing map file";
        return false;
      }
      // External tilesets arrive with paths already joined to the map's directory, so they are
      // read directly.
      TMXFileLoader loader = [fu](const std::string& p, std::string& o) { return fu->readFile(p, o); };
      return parseTMX(text, dirOf(full), parsed, err, loader);
    });
  }
  if (!info) {
    logError("tmx", path + ": " + err);
    if (error) *error = err;
  }
  return info;
}

// Copies the cached map, so the caller may change out freely. On failure out is left untouched,
// unlike in parseTMX(), which empties it.
bool loadTMXFile(const std::string& path, TMXMapInfo& out, std::string* error) {
  auto info = loadTMXShared(path, error);
  if (!info) return false;
  out = *info;
  return true;
}

}  // namespace engine
