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

// Content does not change while the game runs: a file inside the content
// root is stat'ed once per set of search paths, so rewriting it is seen only
// after the paths change or the caches are purged. Files in the writable
// folder inside it are still checked every time.
TEST(ParsedCache, ContentFilesAreCheckedOncePerSetOfSearchPaths) {
  fs::path root = TempDir("content");
  fs::create_directories(root / "save");
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(root.string());
  fu->setWritablePath((root / "save").string());
  engine::ParsedCache<std::string> cache;
  int parses = 0;
  auto load = [&](const fs::path& path) {
    auto got = cache.get(path.string(), [&](std::string& out) {
      ++parses;
      std::ifstream in(path);
      if (!in) return false;
      std::getline(in, out);
      return true;
    });
    return got ? *got : std::string("(none)");
  };
  const fs::path content = root / "map.txt";
  const fs::path save = root / "save" / "slot.txt";
  std::ofstream(content) << "one";
  std::ofstream(save) << "one";
  EXPECT_EQ(load(content), "one");
  EXPECT_EQ(load(save), "one");
  std::ofstream(content) << "three";
  std::ofstream(save) << "three";
  EXPECT_EQ(load(content), "one") << "content is taken as unchanged";
  EXPECT_EQ(load(save), "three") << "the writable folder is looked at every time";
  EXPECT_EQ(parses, 3);
  engine::purgeParsedContent();
  EXPECT_EQ(load(content), "three");
  std::ofstream(content) << "fifth";
  fu->addSearchPath("studio");
  EXPECT_EQ(load(content), "fifth") << "new search paths look again";
  EXPECT_EQ(load((root / "late.txt")), "(none)");
  std::ofstream(root / "late.txt") << "late";
  EXPECT_EQ(load((root / "late.txt")), "late") << "a file that was missing is looked for again";
  fu->reset();
  fs::remove_all(root);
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

// A purge after a cache went away must not reach it (ASan flags the use).
TEST(ParsedCache, APurgeSkipsCachesThatAreGone) {
  fs::path dir = TempDir("gone");
  const std::string path = (dir / "a.txt").string();
  std::ofstream(path) << "one";
  {
    engine::ParsedCache<std::string> gone;
    ASSERT_NE(gone.get(path, [](std::string& out) { return (out = "x", true); }), nullptr);
  }
  engine::ParsedCache<std::string> kept;
  int parses = 0;
  auto parse = [&](std::string& out) { return (++parses, out = "y", true); };
  ASSERT_NE(kept.get(path, parse), nullptr);
  engine::purgeParsedContent();
  ASSERT_NE(kept.get(path, parse), nullptr);
  EXPECT_EQ(parses, 2);
  fs::remove_all(dir);
}
