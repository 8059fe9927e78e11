// Content check of the world map: every level node has a whole-number
// "Order" and a Level row, every numbered level has a node, and the map's
// windows have the nodes the game looks up.
#include <set>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "data/TableLevel.h"
#include "engine/CSLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelNode.h"

namespace {

// Compares the level nodes on the map with the Level table in both directions, then looks at the
// window shown for a level's enter conditions. Two id sets carry the comparison: onMap holds the
// levels that have a node, numbered the table ids that need one. Require reports the named nodes a
// layout lacks. A map that does not load, or has no PanelMap, ends the check before the window is
// looked at.
const char* kMapLayout = "studio/scenes/world_map/scenes/world_map.layout.xml";

// The root must not be null, as it is used for each name. The loop goes on after a missing name,
// so one run lists them all.
void Require(CheckReport& report, engine::Node* root, const std::string& file, const std::vector<const char*>& names) {
  for (const char* name : names)
    if (root->findChildByNameBreadthFirst(name) == nullptr)
      report.Error(file, std::string("no node named \"") + name + "\"");
}

void CheckWorldMap(CheckReport& report) {
  engine::LogCapture quiet;
  // The layout is loaded under the scene's own constant, while kMapLayout serves only as the file
  // name in reports. Both must keep naming the same layout.
  engine::RefPtr<engine::Node> map = engine::CSLoader::createNode(SceneWorldMap::kLayoutFile);
  if (!map) {
    report.Error(kMapLayout, "the world map layout cannot be read");
    return;
  }
  Require(report, map.get(), kMapLayout,
          {"ScrollView", "PanelMap", "UiMain", "HeaderLayout", "Energy", "Currency", "Diamond", "LevelStart", "btnStart",
           "btnClose", "loPlayerRoleSelection", "txtSteps", "txtEnergy", "txtTitle", "loInfo", "unknown_player_role"});
  engine::Node* panel = map->findChildByNameBreadthFirst("PanelMap");
  // PanelMap is in the list given to Require, so its absence has been reported by now.
  if (panel == nullptr) return;
  std::vector<std::string> errors;
  const auto infos = UiLevelNode::Collect(panel, true, &errors);
  for (const std::string& e : errors) report.Error(kMapLayout, e);
  std::set<std::string> onMap;
  for (const auto& info : infos) {
    // The insert fails for an id already in the set, so three nodes for one level give two errors.
    if (!onMap.insert(info.levelId).second) report.Error(kMapLayout, "two nodes for level " + info.levelId);
    if (TableLevel::GetInstance()->Find(info.levelId) == nullptr)
      report.Error(kMapLayout, "the node of level " + info.levelId + " has no Level row; a tap on it opens nothing");
    if (!info.panel) report.Error(kMapLayout, "the node of level " + info.levelId + " has no \"Panel\" to tap");
  }
  std::set<std::string> numbered;
  // Only ids made wholly of digits need a node: "12" does, "12a" and an empty id do not.
  for (const auto& [id, row] : *TableLevel::GetInstance())
    if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos) numbered.insert(id);
  for (const std::string& id : numbered)
    if (onMap.count(id) == 0) report.Error(kMapLayout, "level " + id + " has no node on the map");

  const std::string condition = "studio/scenes/world_map/layers/ui/level_enter_condition/level_enter_condition.layout.xml";
  engine::RefPtr<engine::Node> window = engine::CSLoader::createNode(UiLevelEnterCondition::kLayoutFile);
  if (!window) {
    report.Error(condition, "the enter-condition window cannot be read");
    return;
  }
  Require(report, window.get(), condition,
          {"Diamond", "txtDiamond", "txtTitleUnlocked", "txtTitleLocked", "btnLottery", "btnGrowup", "Condition1Finish",
           "Condition2Finish", "btnUnlock", "btnClose", "txtCondition1", "txtCondition2"});
}

QM_CONTENT_CHECK("60-worldmap", CheckWorldMap);

}  // namespace
