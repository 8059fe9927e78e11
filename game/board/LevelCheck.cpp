/*
 * Builds levels outside the game and gathers what came of it. BuildAll runs Prepare, then Build
 * for each id from LevelIds. Build creates a throw-away scene, lets the configurators fill a stage
 * and a board, collects counts from the layers and from MapData, tears everything down and sorts
 * the captured data messages into the result. Collecting has to happen between building and
 * teardown, because the entities then go back to their pools and the next level reuses the shared
 * GameState and MapData. A caller of Build alone has to run Prepare first.
 */
#include "board/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "board/ConfiguratorElimination.h"
#include "board/ConfiguratorLevelData.h"
#include "board/ConfiguratorStage.h"
#include "board/GameState.h"
#include "board/LyrEliminationBase.h"
#include "board/LyrStage.h"
#include "entity/MapData.h"
#include "board/Viewport.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/KeyValueGroupParser.h"
#include "data/TableArmatureLoadInfo.h"
#include "data/TableLevel.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TMXTiledMap.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/FactoryRegistration.h"

namespace {

// Combines the layers of the given map with the cells and borders in MapData, so MapData must
// still describe this same board. A layer the map lacks is skipped.
void CollectBoard(LevelCheckResult& r, engine::TMXTiledMap* map) {
  const engine::Size size = map->getMapSize();
  r.boardWidth = static_cast<int>(size.width);
  r.boardHeight = static_cast<int>(size.height);
  for (const char* name : {"<Terrain>", "<Ground>", "<Surface>", "<Attachment>", "<Border>"}) {
    engine::TMXLayer* layer = map->getLayer(name);
    if (layer == nullptr) continue;
    r.boardLayers.insert(name);
    // The terrain layer is recorded as present, but its tiles add no keys to infoKeys.
    if (std::string(name) == "<Terrain>") continue;
    // The set leaves one lookup per distinct gid, however many cells use it. A gid carries its
    // flip flags in the high bits, so they are masked off before the tile's properties are looked
    // up.
    std::set<uint32_t> gids(layer->getTiles().begin(), layer->getTiles().end());
    for (uint32_t gid : gids) {
      bool present = false;
      for (auto& [key, value] : ConfiguratorElimination::GidInfo(map, gid & ~engine::kTMXFlippedAll, &present))
        r.infoKeys.insert(key);
    }
  }
  if (map->getObjectGroup("<Decoration>") != nullptr) r.boardLayers.insert("<Decoration>");
  MapData* data = MapData::GetInstance();
  for (auto& row : data->cells)
    for (MapCell& cell : row) {
      // Each comparison adds 0 or 1. An occupant is counted once for each cell that points to it
      // and listed under that cell, as "3,4" for x 3 and y 4.
      r.indicators += cell.indicator != nullptr;
      r.boardEntities += cell.occupant != nullptr;
      if (cell.occupant != nullptr)
        r.occupants[std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y))] =
            cell.occupant->GetConfigId();
    }
  for (auto& row : data->borders)
    for (Entity* border : row) r.boardEntities += border != nullptr;
}

void CollectStage(LevelCheckResult& r, LyrStage* stage) {
  if (stage->tileMap != nullptr) {
    for (engine::TMXLayer* layer : stage->tileMap->getLayers()) {
      const std::string& name = layer->getLayerName();
      // The entity layer must match by its full name, while backgrounds and foregrounds count by
      // how the name begins, so several of them fall together into one entry.
      if (name == "<Entity>") r.stageLayers.insert(name);
      if (name.rfind("<bg>", 0) == 0) r.stageLayers.insert("<bg>");
      if (name.rfind("<fg>", 0) == 0) r.stageLayers.insert("<fg>");
    }
  }
  for (auto& [colour, points] : stage->roleLocations) r.standPoints[colour] = static_cast<int>(points.size());
  r.waves = static_cast<int>(stage->enemyWaves.size());
  for (auto& wave : stage->enemyWaves)
    for (Entity* enemy : wave) {
      ++r.enemies;
      // An enemy without a ComLife is still counted, but adds no hit points.
      if (auto* life = enemy->FindComponent<ComLife>()) r.enemyHp += life->GetHp();
    }
  r.stageAnimations = static_cast<int>(stage->animations.size());
}

}  // namespace

// The static flag makes later calls return at once, so the armature files are registered a single
// time however often BuildAll runs.
void LevelCheck::Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  FactoryRegistration::Install();
  for (auto& [id, row] : *TableArmatureLoadInfo::GetInstance())
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(row.FileName);
}

LevelCheckResult LevelCheck::Build(const std::string& levelId) {
  LevelCheckResult r;
  r.levelId = levelId;
  // Opened before anything is built and read after the teardown, so messages from both ends are
  // included.
  engine::LogCapture log;
  auto* scene = engine::create<engine::Scene>();
  if (scene == nullptr) return r;
  // Keeps the scene alive while the autorelease pool is cleared below, until the function returns.
  engine::RefPtr<engine::Scene> keep(scene);
  auto* viewport = Viewport::create();
  auto* stage = LyrStage::create();
  auto* board = engine::create<LyrEliminationBase>();
  if (viewport == nullptr || stage == nullptr || board == nullptr) return r;
  scene->addChild(stage, -1);
  scene->addChild(board, 0);
  scene->addChild(viewport, 0);
  if (ConfiguratorLevelData::ConfigLevel(levelId)) {
    const CiLevel* level = &GameState::GetInstance()->GetLevel();
    ConfiguratorStage stageBuilder;
    stageBuilder.SetLayerRole(stage);
    const bool stageBuilt = stageBuilder.Configure(level);
    ConfiguratorElimination boardBuilder;
    boardBuilder.SetLayerGame(board);
    const bool boardBuilt = boardBuilder.Configure(level);
    // Both results are taken before they are combined, so a failed stage does not stop the board
    // from being built and reporting its own errors.
    r.built = stageBuilt && boardBuilt;
    if (board->GetTileMap() != nullptr) {
      CollectBoard(r, board->GetTileMap());
      // A connection must fit on the board, or no round can ever be played.
      int playable = 0;
      for (auto& row : MapData::GetInstance()->cells)
        for (MapCell& cell : row) playable += cell.type == MapCell::kPlaceable;
      const int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
      // With a limit of 3, a board with 3 placeable cells passes and one with 2 gets the message.
      // The built flag stays as it was.
      if (limit > playable)
        InformationBox::Show("the board has " + std::to_string(playable) +
                             " playable cells, fewer than the General EliminationLimitNum " + std::to_string(limit));
    }
    CollectStage(r, stage);
  }
  scene->removeAllChildrenWithCleanup(true);
  // The board has left the scene by now but is still used here, so this must come before the pool
  // is cleared, which may drop the last reference to the layer.
  board->ReleaseBoard();
  engine::AutoreleasePool::getInstance()->clear();
  // A sprite row whose picture is not drawn yet is art still to come, not a
  // fault of the level.
  static const std::string kNoPicture = "找不到纹理";
  // Only a message that starts with the prefix is pending; the same words further along leave it
  // an error.
  for (const std::string& line : log.messages("data"))
    (line.rfind(kNoPicture, 0) == 0 ? r.pending : r.errors).push_back(line);
  return r;
}

std::vector<std::string> LevelCheck::LevelIds() {
  std::vector<std::string> ids;
  for (auto& [id, row] : *TableLevel::GetInstance()) ids.push_back(id);
  // Ids that start with a digit compare by their leading number, so "9" comes before "10", which
  // plain text order would reverse. The others compare as text, and an empty id counts as a name.
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    const bool an = !a.empty() && std::isdigit(static_cast<unsigned char>(a[0]));
    const bool bn = !b.empty() && std::isdigit(static_cast<unsigned char>(b[0]));
    if (an != bn) return !an;  // names before numbers
    if (an) return std::atol(a.c_str()) < std::atol(b.c_str());
    return a < b;
  });
  return ids;
}

std::vector<LevelCheckResult> LevelCheck::BuildAll() {
  Prepare();
  std::vector<LevelCheckResult> out;
  for (const std::string& id : LevelIds()) out.push_back(Build(id));
  return out;
}
