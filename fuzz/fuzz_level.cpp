// A level built from a fuzzed board map and stage map on top of the sample
// tables, as the level scene builds it (and as the content check does): the
// board configurator, the cell model, the indicators, the pieces, borders
// and decorations, the stage, its waves and animations. The input is the
// board map, optionally followed by a line "@@stage@@" and the stage map;
// without one, level 1's stage is used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "board/LevelCheck.h"
#include "common/Singleton.h"
#include "data/ConfigLoader.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "player/UserData.h"

namespace fs = std::filesystem;

namespace {

struct Game {
  fs::path dir;
  Game() {
    dir = fs::temp_directory_path() / ("qm_fuzz_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::setLogSink([](const engine::LogLine&) {});
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(QM_CONTENT_DIR);
    files->addSearchPath("studio");
    files->setWritablePath(dir.string());
    ConfigLoader loader;
    loader.Load();
    UserData::IdSet roles;
    for (auto& [id, row] : *TablePlayerRole::GetInstance()) roles.insert(id);
    Singleton<UserData>::GetInstance()->SetSelectedRoleNames(roles);
    LevelCheck::Prepare();
  }
  ~Game() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  const CiLevel* base = TableLevel::GetInstance()->Find("1");
  if (base == nullptr) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string separator = "\n@@stage@@\n";
  const size_t cut = input.find(separator);
  CiLevel level = *base;
  level.Id = "Fuzz";
  level.MapFileName = (game.dir / "board.tmx").string();
  std::ofstream(level.MapFileName, std::ios::binary | std::ios::trunc) << input.substr(0, cut);
  if (cut != std::string::npos) {
    level.SceneMapFileName = (game.dir / "stage.tmx").string();
    std::ofstream(level.SceneMapFileName, std::ios::binary | std::ios::trunc) << input.substr(cut + separator.size());
  }
  (*TableLevel::GetInstance())["Fuzz"] = level;
  LevelCheckResult r = LevelCheck::Build("Fuzz");
  (void)r;
  TableLevel::GetInstance()->erase("Fuzz");
  return 0;
}
