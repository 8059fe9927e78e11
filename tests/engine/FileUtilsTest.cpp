#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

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
    fs::remove(c.path);
    fu->setWritableDurable(c.durable);
    EXPECT_EQ(fu->isDurablePath(c.path), c.flushes > 0) << c.path;
    const uint64_t before = engine::atomicWriteFlushCount();
    ASSERT_TRUE(engine::writeFileAtomic(c.path, "first"));
    ASSERT_TRUE(engine::writeFileAtomic(c.path, "second"));
    EXPECT_EQ(engine::atomicWriteFlushCount() - before, 2 * c.flushes) << c.path << " durable " << c.durable;
    std::string read;
    EXPECT_TRUE(fu->readFileAt(c.path, read));
    EXPECT_EQ(read, "second");
    // The throw-away folder's file is kept in memory, everything else on disk.
    EXPECT_EQ(slurp(c.path), fu->isDurablePath(c.path) ? "second" : "") << c.path;
    EXPECT_FALSE(fs::exists(c.path + ".tmp"));
  }
  // A failed write into a throw-away folder still leaves the old file.
  engine::LogCapture capture;
  engine::setAtomicWriteFailAfter(2);
  EXPECT_FALSE(engine::writeFileAtomic(save, "replacement"));
  engine::setAtomicWriteFailAfter(-1);
  EXPECT_TRUE(capture.contains("cannot write " + save));
  EXPECT_EQ(fu->getStringFromFile(save), "second");
  // Made durable again, the folder gets its files back on disk, flushed.
  const uint64_t before = engine::atomicWriteFlushCount();
  fu->setWritableDurable(true);
  EXPECT_EQ(engine::atomicWriteFlushCount() - before, 2u);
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

  // A directory standing at the target: the rename fails, nothing is left.
  const std::string blocked = (dir / "blocked").string();
  fs::create_directories(fs::path(blocked) / "inside");
  EXPECT_FALSE(engine::writeFileAtomic(blocked, "replacement"));
  EXPECT_TRUE(fs::is_directory(blocked));
  EXPECT_FALSE(capture.messages("file").empty());
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  fs::remove_all(dir);
}

// A hostile folder: links planted at the temp names a writer might use.
TEST(FileUtils, AtomicWriteNeverWritesThroughAPlantedSymlink) {
  fs::path dir = tempDir("symlink");
  const std::string path = (dir / "save.txt").string();
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "victim";
  fs::create_symlink(victim, path + ".tmp");
  for (int n = 0; n < 4; ++n)
    fs::create_symlink(victim, path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
  ASSERT_TRUE(engine::writeFileAtomic(path, "saved"));
  ASSERT_TRUE(engine::writeFileAtomic(path, "saved again"));
  EXPECT_EQ(slurp(path), "saved again");
  EXPECT_EQ(slurp(victim), "victim");
  EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
  fs::remove_all(dir);
}

// Two processes saving the same file at once: every result is one whole
// write, and no temp file is left behind.
TEST(FileUtils, TwoWritersNeverMixTheirFiles) {
  fs::path dir = tempDir("twowriters");
  const std::string path = (dir / "save.txt").string();
  const std::string a(4096, 'a'), b(8192, 'b');
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string& mine = child == 0 ? a : b;
  bool ok = true;
  for (int i = 0; i < 200; ++i) {
    ok = engine::writeFileAtomic(path, mine) && ok;
    const std::string now = slurp(path);
    if (now != a && now != b) ok = false;
  }
  if (child == 0) ::_exit(ok ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string last = slurp(path);
  EXPECT_TRUE(last == a || last == b);
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string(), path);
  fs::remove_all(dir);
}

// One game process per data folder.
TEST(FileUtils, ASecondLockOnTheDataFolderIsRefused) {
  fs::path dir = tempDir("lock");
  engine::DataFolderLock first, second;
  std::string why;
  ASSERT_TRUE(first.acquire(dir.string(), &why)) << why;
  EXPECT_FALSE(second.acquire(dir.string(), &why));
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  // Another process is refused as well.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::DataFolderLock other;
    ::_exit(other.acquire(dir.string()) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  first.release();
  EXPECT_TRUE(second.acquire(dir.string(), &why)) << why;
  fs::remove_all(dir);
}

// A relative content root (as on a command line) resolves once, so a path
// the registry hands out reads the same file when passed back to it.
TEST(FileUtils, RelativeContentRootResolvesOnce) {
  fs::path root = tempDir("relative");
  fs::create_directories(root / "content" / "studio" / "pic");
  std::ofstream(root / "content" / "studio" / "pic" / "a.png") << "png";
  std::ofstream(root / "content" / "b.txt") << "b";
  const fs::path before = fs::current_path();
  fs::current_path(root);
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot("content");
  fu->addSearchPath("studio");
  const std::string full = fu->fullPathForFilename("pic/a.png");
  EXPECT_EQ(full, (root / "content" / "studio" / "pic" / "a.png").string());
  EXPECT_EQ(fu->getStringFromFile(full), "png");
  EXPECT_EQ(fu->getStringFromFile(fu->fullPathForFilename("b.txt")), "b");
  EXPECT_EQ(fu->getContentRoot(), (root / "content").string() + "/");
  fs::current_path(before);
  fu->reset();
  fs::remove_all(root);
}

// Names from content that lead outside the content folder are refused and
// reported; files inside stay reachable whatever the spelling.
TEST(FileUtils, NamesOutsideTheContentFolderAreRefused) {
  fs::path root = tempDir("confine");
  fs::create_directories(root / "content" / "studio");
  fs::create_directories(root / "saves");
  std::ofstream(root / "secret.txt") << "secret";
  std::ofstream(root / "content" / "in.txt") << "in";
  std::ofstream(root / "saves" / "save.txt") << "save";
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot((root / "content").string());
  fu->addSearchPath("studio");
  fu->setWritablePath((root / "saves").string());
  engine::LogCapture log;
  const std::vector<std::string> bads = {"../secret.txt", "studio/../../secret.txt", (root / "secret.txt").string(),
                                         (root / "content" / ".." / "secret.txt").string()};
  for (const std::string& bad : bads) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(fu->fullPathForFilename(bad), "");
    EXPECT_EQ(fu->getStringFromFile(bad), "");
  }
  EXPECT_NE(log.messages("data").size(), 0u);
  EXPECT_EQ(fu->getStringFromFile("studio/../in.txt"), "in");
  EXPECT_EQ(fu->getStringFromFile((root / "content" / "in.txt").string()), "in");
  EXPECT_EQ(fu->getStringFromFile((root / "saves" / "save.txt").string()), "save");
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"a/b.png", true}, {"a/../b.png", true}, {"../b.png", false}, {"a/../../b.png", false},
               {"/etc/passwd", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(engine::FileUtils::isContentName(c.name), c.ok) << c.name;
  fu->reset();
  fs::remove_all(root);
}

// A full path found in the content is remembered like a name (content does
// not move while the game runs); a missing one and one into the writable
// folder are looked up each time, since saves come and go.
TEST(FileUtils, FullContentPathsAreRememberedWritableOnesAreNot) {
  fs::path root = tempDir("memo");
  fs::path writable = root / "profile";
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(root.string());
  fu->setWritablePath(writable.string());
  const std::string content = (root / "sound.wav").string();
  const std::string save = (writable / "save.txt").string();
  EXPECT_EQ(fu->fullPathForFilename(content), "");
  EXPECT_EQ(fu->fullPathForFilename(save), "");
  std::ofstream(content) << "x";
  std::ofstream(save) << "x";
  EXPECT_EQ(fu->fullPathForFilename(content), content);
  EXPECT_EQ(fu->fullPathForFilename(save), save);
  fs::remove(content);
  fs::remove(save);
  EXPECT_EQ(fu->fullPathForFilename(content), content) << "remembered where it was";
  EXPECT_EQ(fu->fullPathForFilename(save), "") << "saves are looked up again";
  fu->addSearchPath("studio");  // a change of the search paths forgets
  EXPECT_EQ(fu->fullPathForFilename(content), "");
  fu->reset();
  fs::remove_all(root);
}

namespace {
// Every regular file under dir with its bytes: what the disk holds.
std::map<std::string, std::string> onDisk(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = slurp(e.path());
  return out;
}
}  // namespace

// A folder that is not durable is read in once and then lives in memory:
// writes, appends, renames and removals are seen by every reader, and the
// disk keeps what it held until the files are written out.
TEST(FileUtils, AFolderThatIsNotDurableKeepsItsFilesInMemory) {
  fs::path dir = tempDir("volatile");
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "old.txt") << "old";
  std::ofstream(dir / "sub" / "deep.txt") << "deep";
  std::ofstream(dir / "gone.txt") << "gone";
  const auto before = onDisk(dir);
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(tempDir("volatile_content").string());
  fu->setWritablePath(dir.string());
  fu->setWritableDurable(false);
  const std::string d = fu->getWritablePath();
  const uint64_t flushes = engine::atomicWriteFlushCount();

  std::string read;
  EXPECT_TRUE(fu->readFileAt(d + "old.txt", read));
  EXPECT_EQ(read, "old") << "what the folder held is read in";
  EXPECT_EQ(fu->getStringFromFile(d + "sub/deep.txt"), "deep");

  ASSERT_TRUE(engine::writeFileAtomic(d + "new.txt", "new"));
  ASSERT_TRUE(engine::writeFileAtomic(d + "sub/new.txt", "sub new"));
  ASSERT_TRUE(engine::writeFileAtomic(d + "old.txt", "replaced"));
  ASSERT_TRUE(fu->appendFile(d + "log.jsonl", "one\n"));
  ASSERT_TRUE(fu->appendFile(d + "log.jsonl", "two\n"));
  ASSERT_TRUE(fu->renameFile(d + "new.txt", d + "moved.txt"));
  ASSERT_TRUE(fu->removeFile(d + "gone.txt"));
  EXPECT_TRUE(fu->removeFile(d + "never.txt")) << "a missing file is already gone";

  struct Seen {
    const char* name;
    const char* text;  // nullptr: no such file
  } seen[] = {{"old.txt", "replaced"}, {"sub/new.txt", "sub new"}, {"log.jsonl", "one\ntwo\n"},
              {"moved.txt", "new"},    {"new.txt", nullptr},       {"gone.txt", nullptr}};
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(fu->isRegularFileAt(d + s.name), s.text != nullptr);
    EXPECT_EQ(fu->isFileExist(d + s.name), s.text != nullptr);
    EXPECT_EQ(fu->readFileAt(d + s.name, read), s.text != nullptr);
    EXPECT_EQ(fu->getStringFromFile(d + s.name), s.text != nullptr ? s.text : "");
  }
  // Paths reach the same file however they are spelled.
  EXPECT_EQ(fu->getStringFromFile(d + "sub/../old.txt"), "replaced");
  EXPECT_EQ(onDisk(dir), before) << "nothing reached the disk";
  EXPECT_EQ(engine::atomicWriteFlushCount(), flushes);

  // Failures are those the disk would give, and change nothing.
  {
    engine::LogCapture capture;
    std::string why;
    EXPECT_FALSE(fu->renameFile(d + "never.txt", d + "x.txt", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(engine::writeFileAtomic(d + "nofolder/x.txt", "x"));
    EXPECT_FALSE(engine::writeFileAtomic(d + "sub", "x")) << "a folder stands there";
    EXPECT_FALSE(fu->renameFile(d + "old.txt", d + "sub", &why));
    EXPECT_EQ(fu->getStringFromFile(d + "old.txt"), "replaced");
  }

  // Written out on request: the disk then holds what the memory holds.
  ASSERT_TRUE(fu->flushVolatile());
  const std::map<std::string, std::string> after = {{"old.txt", "replaced"}, {"sub/deep.txt", "deep"},
                                                    {"sub/new.txt", "sub new"}, {"log.jsonl", "one\ntwo\n"},
                                                    {"moved.txt", "new"}};
  EXPECT_EQ(onDisk(dir), after);
  EXPECT_EQ(engine::atomicWriteFlushCount(), flushes) << "a throw-away folder is written without flushes";
  EXPECT_EQ(fu->getVolatileFiles(), after);

  // Moving to another folder writes the old one out and reads the new one in.
  ASSERT_TRUE(fu->removeFile(d + "moved.txt"));
  fs::path other = tempDir("volatile_other");
  std::ofstream(other / "there.txt") << "there";
  fu->setWritablePath(other.string());
  EXPECT_FALSE(fs::exists(dir / "moved.txt"));
  EXPECT_EQ(fu->getVolatileFiles(), (std::map<std::string, std::string>{{"there.txt", "there"}}));
  // Reset forgets what memory holds without writing it.
  ASSERT_TRUE(engine::writeFileAtomic(fu->getWritablePath() + "there.txt", "changed"));
  fu->reset();
  EXPECT_EQ(slurp(other / "there.txt"), "there");
  EXPECT_TRUE(fu->getVolatileFiles().empty());
  fs::remove_all(dir);
  fs::remove_all(other);
  fs::remove_all(tempDir("volatile_content"));
}

// A snapshot of the memory put back gives the same folder: changed files
// back as they were, added ones gone, removed ones there again, and the
// disk written out to match.
TEST(FileUtils, PuttingBackTheFilesGivesTheSameFolder) {
  fs::path dir = tempDir("snapshot");
  std::ofstream(dir / "kept.txt") << "kept";
  auto* fu = engine::FileUtils::getInstance();
  fu->reset();
  fu->setWritablePath(dir.string());
  fu->setWritableDurable(false);
  const std::string d = fu->getWritablePath();
  ASSERT_TRUE(engine::writeFileAtomic(d + "profile.txt", "fresh"));
  ASSERT_TRUE(engine::writeFileAtomic(d + "removed.txt", "here"));
  const auto fresh = fu->getVolatileFiles();
  ASSERT_EQ(fresh.size(), 3u);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(engine::writeFileAtomic(d + "profile.txt", "won " + std::to_string(run)));
    ASSERT_TRUE(fu->appendFile(d + "added.txt", "x"));
    ASSERT_TRUE(fu->removeFile(d + "removed.txt"));
    fu->setVolatileFiles(fresh);
    EXPECT_EQ(fu->getVolatileFiles(), fresh);
    EXPECT_FALSE(fu->isRegularFileAt(d + "added.txt"));
    EXPECT_EQ(fu->getStringFromFile(d + "removed.txt"), "here");
  }
  EXPECT_EQ(onDisk(dir), (std::map<std::string, std::string>{{"kept.txt", "kept"}}));
  ASSERT_TRUE(engine::writeFileAtomic(d + "added.txt", "x"));
  ASSERT_TRUE(fu->flushVolatile());
  fu->setVolatileFiles(fresh);
  ASSERT_TRUE(fu->flushVolatile());
  EXPECT_EQ(onDisk(dir), fresh) << "the file written out and then dropped is removed from disk";
  // A durable folder has no memory to put back.
  fu->setWritableDurable(true);
  fu->setVolatileFiles({{"kept.txt", "other"}});
  EXPECT_TRUE(fu->getVolatileFiles().empty());
  EXPECT_EQ(slurp(dir / "kept.txt"), "kept");
  fu->reset();
  fs::remove_all(dir);
}
