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
