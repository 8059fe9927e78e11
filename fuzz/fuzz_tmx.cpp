// Tiled maps from untrusted bytes: parse, then build the map node and read
// every tile and object the game would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/TMXParser.h"
#include "engine/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // An external tileset resolves to the same bytes, so tileset parsing is
  // exercised too (and a self-reference cannot recurse).
  engine::TMXFileLoader loader = [&text](const std::string&, std::string& out) {
    out = text;
    return true;
  };
  engine::TMXMapInfo info;
  std::string error;
  if (!engine::parseTMX(text, "fuzz/", info, error, loader)) return 0;
  auto* map = engine::create<engine::TMXTiledMap>(info);
  if (!map) return 0;
  map->retain();
  for (auto* layer : map->getLayers()) {
    engine::Size s = layer->getLayerSize();
    for (int y = -1; y <= static_cast<int>(s.height) && y < 64; ++y)
      for (int x = -1; x <= static_cast<int>(s.width) && x < 64; ++x) {
        uint32_t gid = layer->getTileGIDAt(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
        (void)map->getPropertiesForGID(gid);
      }
  }
  for (auto* g : map->getObjectGroups())
    for (auto& o : g->getObjects()) (void)o.asValueMap().size();
  map->release();
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}
