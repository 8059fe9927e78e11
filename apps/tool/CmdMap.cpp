// quillmere-tool map FILE: what the engine reads from a Tiled map, so a
// content author can check a level without starting the game.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "ToolCommand.h"
#include "engine/FileUtils.h"
#include "engine/TMXParser.h"
#include "engine/TMXTiledMap.h"

namespace {

// Prints one map for the command and checks all .tmx files for the content check, both through
// loadTMXFile. The command writes the map's size, layers, tilesets and object groups in turn, with
// printProperties listing properties at the caller's indent. The check passes each map that loads
// to CheckMapContents, which looks at tileset pictures and tile numbers; one that does not load
// gives just its load error. Tile numbers are stripped of their flag bits before they are printed
// or compared.
void printProperties(const engine::TMXProperties& props, const char* indent) {
  for (auto& p : props) {
    // Works on a copy, as the map is const. A line break left in the value would spread one
    // property over several output lines.
    std::string v = p.value;
    for (auto& c : v)
      if (c == '\n') c = ' ';
    std::printf("%sproperty %s = %s\n", indent, p.name.c_str(), v.c_str());
  }
}

int runMap(const std::vector<std::string>& args) {
  if (args.size() != 1) return ToolFail("map: give one map file");
  std::error_code ec;
  // The map is loaded by its absolute path, while the messages show the argument as it was typed.
  std::string path = std::filesystem::absolute(args[0], ec).lexically_normal().string();
  if (ec || !std::filesystem::is_regular_file(path, ec)) return ToolFail("map: no file at " + args[0]);
  engine::TMXMapInfo map;
  std::string error;
  if (!engine::loadTMXFile(path, map, &error)) return ToolFail("map: " + args[0] + ": " + error);

  std::printf("map %s\n", args[0].c_str());
  std::printf("size %dx%d tiles of %dx%d pixels\n", map.width, map.height, map.tileWidth, map.tileHeight);
  printProperties(map.properties, "");
  for (auto& layer : map.layers) {
    std::printf("layer %s %dx%d%s\n", layer.name.c_str(), layer.width, layer.height, layer.visible ? "" : " hidden");
    printProperties(layer.properties, "  ");
    for (int y = 0; y < layer.height; ++y) {
      std::string row = "  ";
      for (int x = 0; x < layer.width; ++x) {
        if (x) row += ' ';
        // Cells are stored row after row: in a layer 10 wide, x 3 and y 2 is entry 23. The cast
        // makes the multiplication run in size_t, not int.
        row += std::to_string(engine::tmxStripFlags(layer.gids[static_cast<size_t>(y) * layer.width + x]));
      }
      std::printf("%s\n", row.c_str());
    }
  }
  for (auto& ts : map.tilesets) {
    // A tileset kept in a file of its own shows that file's name without the folder; one without a
    // source shows nothing more.
    std::printf("tileset %s firstgid %u%s%s\n", ts.name.c_str(), ts.firstGid, ts.source.empty() ? "" : " from ",
                ts.source.empty() ? "" : std::filesystem::path(ts.source).filename().c_str());
    for (auto& [id, props] : ts.tileProperties) {
      std::string line;
      for (auto& p : props) {
        std::string v = p.value;
        for (auto& c : v)
          if (c == '\n') c = ' ';
        line += " " + p.name + "=" + v;
      }
      // Properties are kept under the tile's number within its tileset. Adding firstGid gives the
      // number seen in the layer rows: tile 3 of a tileset starting at 17 prints as 20.
      std::printf("  tile %u:%s\n", ts.firstGid + id, line.c_str());
    }
  }
  // The map's height in pixels, for example 10 rows of 32 make 320. The object groups need it to
  // turn positions into coordinates with y up.
  float pixelHeight = static_cast<float>(map.height * map.tileHeight);
  for (auto& g : map.objectGroups) {
    std::printf("objectgroup %s (%zu objects)\n", g.name.c_str(), g.objects.size());
    printProperties(g.properties, "  ");
    engine::TMXObjectGroup group;
    group.init(g, pixelHeight);
    for (size_t i = 0; i < g.objects.size(); ++i) {
      // Position and size come from the converted group, the id, name and type from the parsed
      // one. Both are read with the same index, so init must keep the objects' number and order.
      auto& o = group.getObjects()[i].asValueMap();
      // Engine coordinates: bottom-left corner, y up.
      std::printf("  object %d \"%s\" type \"%s\" x %g y %g w %g h %g\n", g.objects[i].id, g.objects[i].name.c_str(),
                  g.objects[i].type.c_str(), o.at("x").asDouble(), o.at("y").asDouble(), o.at("width").asDouble(),
                  o.at("height").asDouble());
      printProperties(g.objects[i].properties, "    ");
    }
  }
  return 0;
}

// What a map names must be there: each tileset's picture (a missing one turns
// the layer into placeholders), and each tile number of a layer must belong
// to a tileset and lie within its tiles.
void CheckMapContents(CheckReport& report, const std::string& rel, const engine::TMXMapInfo& map) {
  auto* files = engine::FileUtils::getInstance();
  for (const auto& ts : map.tilesets) {
    // A tileset without a picture of its own has nothing to look up.
    if (ts.imageSource.empty()) continue;
    if (!files->isAllowedPath(ts.imageSource))
      report.Error(rel, "tileset \"" + ts.name + "\" image leads outside the content folder");
    else if (!files->isFileExist(ts.imageSource))
      report.Error(rel, "tileset \"" + ts.name + "\" image " +
                            std::filesystem::path(ts.imageSource).lexically_relative(report.contentDir).string() +
                            " is missing");
  }
  for (const auto& layer : map.layers) {
    // Kept per layer: a wrong number used in 500 cells gives one error for that layer, and one
    // more for another layer using it.
    std::set<uint32_t> reported;
    for (uint32_t raw : layer.gids) {
      const uint32_t gid = engine::tmxStripFlags(raw);
      // Number 0 is an empty cell, not a tile.
      if (gid == 0 || reported.count(gid)) continue;
      const engine::TMXTilesetInfo* ts = map.tilesetForGid(gid);
      // Without a tile count the tileset's extent is unknown: only tiles
      // beyond every tileset can be told wrong.
      const bool inside = ts != nullptr && (ts->tileCount <= 0 || gid < ts->firstGid + static_cast<uint32_t>(ts->tileCount));
      // With firstGid 17 and 16 tiles, the numbers 17 to 32 are inside and 33 is not.
      if (inside) continue;
      reported.insert(gid);
      report.Error(rel, "layer \"" + layer.name + "\" uses tile number " + std::to_string(gid) +
                            (ts == nullptr ? ", which belongs to no tileset"
                                           : ", beyond the " + std::to_string(ts->tileCount) + " tiles of tileset \"" +
                                                 ts->name + "\""));
    }
  }
}

// Every Tiled map under the content folder must load as the engine loads it.
void checkMaps(CheckReport& report) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(report.contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The extension is compared exactly, so a file ending in .TMX is not checked.
    if (!it->is_regular_file() || it->path().extension() != ".tmx") continue;
    // The map and the error text are new for each file, so nothing of one map carries over to the
    // next.
    engine::TMXMapInfo map;
    std::string error;
    std::string rel = std::filesystem::relative(it->path(), report.contentDir).string();
    if (!engine::loadTMXFile(it->path().string(), map, &error)) {
      report.Error(rel, error);
      continue;
    }
    CheckMapContents(report, rel, map);
  }
}

}  // namespace

QM_TOOL_COMMAND("map", "FILE: print a Tiled map as the engine reads it (layers, GIDs, tile properties, objects)",
                runMap);
QM_CONTENT_CHECK("40-maps", checkMaps);
