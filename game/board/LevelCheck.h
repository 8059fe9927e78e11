#pragma once
// Builds levels headless, as the level scene would (board and stage into
// throw-away layers), and says what went wrong and what the maps hold. Used
// by the content check, the content tests and the level-load benchmark.
// Expects the tables to be loaded; registers the armature files once.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/TargetSupply.h"

struct LevelCheckResult {
  std::string levelId;
  bool built = false;
  std::vector<std::string> errors;   // data errors raised while building
  std::vector<std::string> pending;  // pictures not made yet (their rows are right)
  int boardWidth = 0;
  int boardHeight = 0;
  std::set<std::string> boardLayers;   // data layers and the "<Decoration>" group present
  std::set<std::string> infoKeys;      // keys of every board tile's "Info"
  std::set<std::string> stageLayers;   // "<bg>", "<fg>", "<Entity>" prefixes present
  std::map<std::string, int> standPoints;  // colour -> stand points
  int waves = 0;
  int enemies = 0;
  long enemyHp = 0;       // total hit points of the level's enemies
  int stageAnimations = 0;
  int indicators = 0;
  int boardEntities = 0;  // pieces, containers, borders and cushions built
  std::map<std::string, std::string> occupants;  // "x,y" -> entity id standing in the cell at the start
  LevelSupply supply;  // what can ever appear on the board, for the targets
};

class LevelCheck {
 public:
  // Installs the game's factories into the caches and registers the
  // armature files of the ArmatureLoadInfo table (once per process).
  static void Prepare();
  // Configures one level (its Level row) into fresh layers and tears them
  // down again.
  static LevelCheckResult Build(const std::string& levelId);
  // Every Level row, in id order ("Demo" first, then by number).
  static std::vector<LevelCheckResult> BuildAll();
  static std::vector<std::string> LevelIds();
};
