#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {
fs::path tempDir(const char* name) {
  fs::path p = fs::temp_directory_path() / ("qm_fileutils_" + std::string(name) + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(FileUtils, SearchPathsResolveInOrderUnderTheRoot) {
  fs::path root = tempDir("search");
  fs::create_directories(root / "studio");
  std::ofstream(root / "studio" / "a.txt") << "studio";
  std::ofstream(root / "a.txt") << "root";
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(root.string());
  EXPECT_EQ(fu->getStringFromFile("a.txt"), "root");
  fu->addSearchPath("studio");
  EXPECT_EQ(fu->getStringFromFile("a.txt"), "studio");
  EXPECT_FALSE(fu->isFileExist("missing.txt"));
  EXPECT_TRUE(fu->isDirectoryExist("studio"));
  fu->reset();
  fs::remove_all(root);
}

TEST(FileUtils, AtomicWriteReplacesWholeFile) {
  fs::path dir = tempDir("atomic");
  std::string path = (dir / "save.txt").string();
  ASSERT_TRUE(engine::writeFileAtomic(path, "first"));
  ASSERT_TRUE(engine::writeFileAtomic(path, "second"));
  EXPECT_EQ(slurp(path), "second");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  fs::remove_all(dir);
}

// Durability belongs to the writable folder: a durable one (the default,
// the game's) flushes the file and its folder on every write; a throw-away
// one only skips the flushes, the replacement stays atomic, and files
// outside it keep being flushed.
TEST(FileUtils, DurabilityIsASettingOfTheWritableFolder) {
  fs::path dir = tempDir("durable");
  fs::path other = tempDir("durable_other");
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setWritablePath(dir.string());
  const std::string save = (dir / "save.txt").string();
  struct Case {
    bool durable;
    std::string path;
    uint64_t flushes;
  } cases[] = {{true, save, 2}, {false, save, 0}, {false, (other / "kept.txt").string(), 2}};
  for (const Case& c : cases) {
    fu->setWritableDurable(c.durable);
    EXPECT_EQ(fu->isDurablePath(c.path), c.flushes > 0) << c.path;
    const uint64_t before = engine::atomicWriteFlushCount();
    ASSERT_TRUE(engine::writeFileAtomic(c.path, "first"));
    ASSERT_TRUE(engine::writeFileAtomic(c.path, "second"));
    EXPECT_EQ(engine::atomicWriteFlushCount() - before, 2 * c.flushes) << c.path << " durable " << c.durable;
    EXPECT_EQ(slurp(c.path), "second");
    EXPECT_FALSE(fs::exists(c.path + ".tmp"));
  }
  // A failed write into a throw-away folder still leaves the old file.
  engine::LogCapture capture;
  engine::setAtomicWriteFailAfter(2);
  EXPECT_FALSE(engine::writeFileAtomic(save, "replacement"));
  engine::setAtomicWriteFailAfter(-1);
  EXPECT_EQ(slurp(save), "second");
  fu->reset();
  EXPECT_TRUE(fu->isWritableDurable()) << "reset makes writes durable again";
  fs::remove_all(dir);
  fs::remove_all(other);
}

TEST(FileUtils, FailedAtomicWriteKeepsTheOldFile) {
  fs::path dir = tempDir("atomicfail");
  std::string path = (dir / "save.txt").string();
  ASSERT_TRUE(engine::writeFileAtomic(path, "good"));
  engine::LogCapture capture;

  // A crash part-way through the temp file.
  engine::setAtomicWriteFailAfter(2);
  EXPECT_FALSE(engine::writeFileAtomic(path, "replacement"));
  engine::setAtomicWriteFailAfter(-1);
  EXPECT_EQ(slurp(path), "good");
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // A directory standing where the temp file must go (root ignores modes).
  fs::create_directories(path + ".tmp");
  EXPECT_FALSE(engine::writeFileAtomic(path, "replacement"));
  EXPECT_EQ(slurp(path), "good");
  EXPECT_FALSE(capture.messages("file").empty());
  fs::remove_all(dir);
}
