// Configuration tables come from content authors and may hold anything. The
// first byte picks one of the game's table files; the rest replaces it in a
// copy of the sample tables, and the whole content check of the tables runs
// over it (the CSV reader, every converter, the links between tables, the
// cell syntax, the value ranges and the rules between rows).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "data/ConfigLoader.h"
#include "data/TableCheck.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

struct Copy {
  fs::path root;
  Copy() {
    root = fs::temp_directory_path() / ("qm_fuzz_tables_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(QM_CONTENT_DIR) / "config", root / "config", fs::copy_options::recursive);
    engine::setLogSink([](const engine::LogLine&) {});
    auto* files = engine::FileUtils::getInstance();
    files->setContentRoot(root.string());
    files->addSearchPath("studio");
  }
  ~Copy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Copy copy;
  const auto& names = ConfigLoader::Files();
  if (size == 0 || names.empty()) return 0;
  const fs::path file = copy.root / names[data[0] % names.size()];
  const std::string original = ReadAll(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  TableCheckReport report = TableCheck::Run();
  (void)report;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
  return 0;
}
