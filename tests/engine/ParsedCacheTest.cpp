#include "engine/ParsedCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {
fs::path TempDir(const char* name) {
  fs::path p = fs::temp_directory_path() / ("qm_parsed_" + std::string(name) + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}
}  // namespace

// Parsed once per file; read again only when the file changed (size or
// time), the search paths changed, or the caches were purged. A failed
// parse is not remembered.
TEST(ParsedCache, ParsesOnceUntilTheFileOrTheSearchPathsChange) {
  fs::path dir = TempDir("once");
  const std::string path = (dir / "a.txt").string();
  std::ofstream(path) << "one";
  engine::ParsedCache<std::string> cache;
  int parses = 0;
  auto load = [&] {
    return cache.get(path, [&](std::string& out) {
      ++parses;
      std::ifstream in(path);
      std::getline(in, out);
      return out != "bad";
    });
  };
  ASSERT_NE(load(), nullptr);
  EXPECT_EQ(*load(), "one");
  EXPECT_EQ(parses, 1) << "the second get reads nothing";

  std::ofstream(path) << "three";  // another size
  EXPECT_EQ(*load(), "three");
  EXPECT_EQ(parses, 2);

  engine::FileUtils::getInstance()->addSearchPath(dir.string() + "/elsewhere");
  load();
  EXPECT_EQ(parses, 3) << "new search paths forget what was parsed";
  engine::purgeParsedContent();
  load();
  EXPECT_EQ(parses, 4);

  std::ofstream(path) << "bad";
  EXPECT_EQ(load(), nullptr);
  EXPECT_EQ(load(), nullptr);
  EXPECT_EQ(parses, 6) << "a failure is reported to every caller";
  EXPECT_EQ(cache.get((dir / "missing").string(), [](std::string&) { return false; }), nullptr);
  engine::FileUtils::getInstance()->reset();
  fs::remove_all(dir);
}

// Relative names are resolved once per set of search paths, found or not.
TEST(ParsedCache, FileLookupsAreMemoisedUntilTheSearchPathsChange) {
  fs::path root = TempDir("lookup");
  fs::create_directories(root / "studio");
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(root.string());
  std::ofstream(root / "a.txt") << "root";
  EXPECT_EQ(fu->fullPathForFilename("a.txt"), (root / "a.txt").string());
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "");
  std::ofstream(root / "late.txt") << "late";
  std::ofstream(root / "studio" / "a.txt") << "studio";
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), "") << "remembered as missing";
  EXPECT_EQ(fu->fullPathForFilename("a.txt"), (root / "a.txt").string()) << "remembered where it was";
  fu->addSearchPath("studio");
  EXPECT_EQ(fu->fullPathForFilename("a.txt"), (root / "studio" / "a.txt").string());
  EXPECT_EQ(fu->fullPathForFilename("late.txt"), (root / "late.txt").string());
  // Absolute names are always looked at afresh (saves come and go).
  const std::string absolute = (root / "save.txt").string();
  EXPECT_EQ(fu->fullPathForFilename(absolute), "");
  std::ofstream(absolute) << "x";
  EXPECT_EQ(fu->fullPathForFilename(absolute), absolute);
  fu->reset();
  fs::remove_all(root);
}
