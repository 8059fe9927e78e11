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
#include "data/TablePlayerRoleGrowth.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TMXTiledMap.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCarry.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComSkillCarry.h"
#include "entity/ComSkillable.h"
#include "entity/Entity.h"
#include "entity/FactoryRegistration.h"

namespace {

void CollectBoard(LevelCheckResult& r, engine::TMXTiledMap* map) {
  const engine::Size size = map->getMapSize();
  r.boardWidth = static_cast<int>(size.width);
  r.boardHeight = static_cast<int>(size.height);
  for (const char* name : {"<Terrain>", "<Ground>", "<Surface>", "<Attachment>", "<Border>"}) {
    engine::TMXLayer* layer = map->getLayer(name);
    if (layer == nullptr) continue;
    r.boardLayers.insert(name);
    if (std::string(name) == "<Terrain>") continue;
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
      if (auto* life = enemy->FindComponent<ComLife>()) r.enemyHp += life->GetHp();
    }
  r.stageAnimations = static_cast<int>(stage->animations.size());
}

bool Carries(Entity* e) {
  auto* carry = e->FindComponent<ComCarry>();
  return carry != nullptr && (carry->gold > 0 || carry->diamonds > 0 || carry->material1 > 0 || carry->material2 > 0);
}

// One piece and whatever it holds (a locker's or a container's content).
void CountPiece(LevelSupply& s, Entity* e, int depth = 0) {
  if (e == nullptr || depth > 8) return;
  ++s.onBoard[e->GetConfigId()];
  if (Carries(e)) ++s.carrying[e->GetConfigId()];
  if (auto* held = e->FindComponent<ComContainable>()) CountPiece(s, held->GetContainedEntity(), depth + 1);
  if (auto* held = e->FindComponent<ComLockable>()) CountPiece(s, held->GetContainedEntity(), depth + 1);
}

void CollectSupply(LevelCheckResult& r, engine::TMXTiledMap* map, LyrEliminationBase* board, LyrStage* stage,
                   const CiLevel& level) {
  LevelSupply& s = r.supply;
  // Cells whose piece is drawn from weights: any colour with a weight.
  std::set<std::pair<int, int>> drawn;
  if (engine::TMXLayer* ground = map != nullptr ? map->getLayer("<Ground>") : nullptr) {
    const int width = static_cast<int>(ground->getLayerSize().width);
    const std::vector<uint32_t>& tiles = ground->getTiles();
    for (size_t i = 0; width > 0 && i < tiles.size(); ++i) {
      const uint32_t gid = tiles[i] & ~engine::kTMXFlippedAll;
      if (gid == 0) continue;
      bool present = false;
      const auto info = ConfiguratorElimination::GidInfo(map, gid, &present);
      auto it = info.find("EliminationAppearingProbabilities");
      if (it == info.end() || it->second.empty()) continue;
      const std::vector<int> weights = ConfiguratorElimination::ParseWeights(it->second);
      int total = 0;
      for (size_t c = 0; c < weights.size() && c < 5; ++c) total += std::max(weights[c], 0);
      std::set<std::string> colours;
      for (size_t c = 0; c < 5; ++c)
        if (total <= 0 || (c < weights.size() && weights[c] > 0)) colours.insert(TargetSupply::Colours()[c]);
      s.drawnCells.push_back(colours);
      drawn.emplace(static_cast<int>(i) % width, static_cast<int>(i) / width);
    }
  }
  MapData* data = MapData::GetInstance();
  for (auto& row : data->cells)
    for (MapCell& cell : row) {
      Entity* e = cell.occupant;
      if (e == nullptr) continue;
      const bool wasDrawn = drawn.count({static_cast<int>(cell.x), static_cast<int>(cell.y)}) != 0;
      // The drawn piece is one of several colours; drawnCells stands for it.
      if (wasDrawn) {
        auto* held = e->FindComponent<ComContainable>();
        auto* locked = e->FindComponent<ComLockable>();
        const bool isHolder = (held != nullptr && !held->IsEmpty()) || (locked != nullptr && !locked->IsEmpty());
        if (!isHolder) continue;
        // An attachment over a drawn piece: count the attachment only.
        ++s.onBoard[e->GetConfigId()];
        if (Carries(e)) ++s.carrying[e->GetConfigId()];
      } else {
        CountPiece(s, e);
      }
      if (e->GetConfigId().rfind("Eruptor", 0) == 0)
        if (auto* extra = e->FindComponent<ComAdditionalData>())
          if (extra->GetNumber("EruptedEntityQuantity") > 0 && !extra->GetText("EruptedEntityId").empty())
            s.eruptedIds.insert(extra->GetText("EruptedEntityId"));
    }
  for (auto& row : data->borders)
    for (Entity* border : row)
      if (border != nullptr) ++s.onBoard[border->GetConfigId()];
  if (engine::Node* surface = board->GetSurfaceContainer())
    for (engine::Node* child : surface->getChildren())
      if (auto* e = dynamic_cast<Entity*>(child)) CountPiece(s, e);
  s.emissionCells = static_cast<int>(data->emissions.size());
  s.refillWeights = level.EliminationAppearingProbabilities;
  for (size_t i = 0; i < level.TargetNames.size(); ++i)
    if (level.TargetNames[i] == "Diamond" && i < level.TargetValues.size() && level.TargetValues[i] != 0)
      s.diamondTarget = true;
  for (auto& wave : stage->enemyWaves)
    for (Entity* enemy : wave) {
      ++s.enemies;
      auto* skill = enemy->FindComponent<ComSkillable>();
      if (skill == nullptr || skill->skillEntityId.empty()) continue;
      s.enemyThrows.insert(skill->skillEntityId);
      if (auto* carry = enemy->FindComponent<ComSkillCarry>())
        if (carry->gold > 0 || carry->diamonds > 0 || carry->material1 > 0 || carry->material2 > 0)
          s.enemyThrowsCarrying.insert(skill->skillEntityId);
    }
  for (auto& [id, row] : *TablePlayerRoleGrowth::GetInstance())
    if (!row.SkillEntityId.empty()) s.roleThrows.insert(row.SkillEntityId);
}

}  // namespace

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
  engine::LogCapture log;
  auto* scene = engine::create<engine::Scene>();
  if (scene == nullptr) return r;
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
    r.built = stageBuilt && boardBuilt;
    if (board->GetTileMap() != nullptr) {
      CollectBoard(r, board->GetTileMap());
      // A connection must fit on the board, or no round can ever be played.
      int playable = 0;
      for (auto& row : MapData::GetInstance()->cells)
        for (MapCell& cell : row) playable += cell.type == MapCell::kPlaceable;
      const int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
      if (limit > playable)
        InformationBox::Show("the board has " + std::to_string(playable) +
                             " playable cells, fewer than the General EliminationLimitNum " + std::to_string(limit));
    }
    CollectStage(r, stage);
    CollectSupply(r, board->GetTileMap(), board, stage, *level);
  }
  scene->removeAllChildrenWithCleanup(true);
  board->ReleaseBoard();
  engine::AutoreleasePool::getInstance()->clear();
  // A sprite row whose picture is not drawn yet is art still to come, not a
  // fault of the level.
  static const std::string kNoPicture = "找不到纹理";
  for (const std::string& line : log.messages("data"))
    (line.rfind(kNoPicture, 0) == 0 ? r.pending : r.errors).push_back(line);
  return r;
}

std::vector<std::string> LevelCheck::LevelIds() {
  std::vector<std::string> ids;
  for (auto& [id, row] : *TableLevel::GetInstance()) ids.push_back(id);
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
