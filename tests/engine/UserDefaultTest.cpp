/*
 * Tests the key-value store that keeps settings in an XML file, including failed writes, damaged
 * files and concurrent writers. The store is a single shared object, so the fixture points it at a
 * fresh folder for each test and resets it afterwards. Most tests set values, call reload() to
 * drop the copy in memory, and read again, which proves that the values came from what was
 * written. Others read the raw file with slurp() to see its exact text.
 */
#include "engine/UserDefault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {
// Reads the bytes unchanged; a file that cannot be opened gives an empty string. The extra
// parentheses around the first iterator keep the line from being parsed as a function declaration.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's folders.
    dir = fs::temp_directory_path() / ("qm_userdefault_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "UserDefault.xml";
    ud()->setFilePath(file.string());
  }
  void TearDown() override {
    // The write failure setting is global, so it is switched off here even when a test stops
    // halfway; otherwise it would break the writes of later tests.
    engine::setAtomicWriteFailAfter(-1);
    ud()->reset();
    fs::remove_all(dir);
  }
  UserDefault* ud() { return UserDefault::getInstance(); }
  // Forget what is in memory and read the file again.
  void reload() { ud()->setFilePath(file.string()); }

  fs::path dir, file;
};

TEST_F(UserDefaultTest, EveryTypeRoundTripsThroughTheFile) {
  ud()->setIntegerForKey("LIFE_NUM", 5);
  ud()->setIntegerForKey("negative", -42);
  // Too large for 32 bits, so a store that narrowed the value on the way would fail here.
  ud()->setInt64ForKey("CURR_START_TIME", 1767225600123LL);
  ud()->setDoubleForKey("ratio", 0.1);
  ud()->setFloatForKey("volume", 0.75f);
  ud()->setBoolForKey("music", true);
  ud()->setBoolForKey("sound", false);
  // Holds the characters that XML must escape and a multi-byte UTF-8 character, and both must come
  // back byte for byte.
  ud()->setStringForKey("name", "A <b> & \"c\" \xe4\xbd\xa0");
  EXPECT_TRUE(ud()->flush());
  reload();
  EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 5);
  EXPECT_EQ(ud()->getIntegerForKey("negative"), -42);
  EXPECT_EQ(ud()->getInt64ForKey("CURR_START_TIME"), 1767225600123LL);
  // Compared exactly, so the text in the file needs enough digits to restore the same double.
  EXPECT_EQ(ud()->getDoubleForKey("ratio"), 0.1);
  EXPECT_EQ(ud()->getFloatForKey("volume"), 0.75f);
  EXPECT_TRUE(ud()->getBoolForKey("music"));
  // The default is true, so false can only come from the stored value and not from a missing key.
  EXPECT_FALSE(ud()->getBoolForKey("sound", true));
  EXPECT_EQ(ud()->getStringForKey("name"), "A <b> & \"c\" \xe4\xbd\xa0");
  // Missing keys give the defaults.
  EXPECT_EQ(ud()->getIntegerForKey("missing", 7), 7);
  EXPECT_EQ(ud()->getStringForKey("missing", "d"), "d");
  EXPECT_TRUE(ud()->getBoolForKey("missing", true));
  EXPECT_FALSE(ud()->hasKey("missing"));
  ud()->deleteValueForKey("LIFE_NUM");
  // No flush before this: the deletion itself must already have reached the file.
  reload();
  EXPECT_FALSE(ud()->hasKey("LIFE_NUM"));
}

TEST_F(UserDefaultTest, ADefaultPathLivesInTheWritableDirectory) {
  auto* fu = engine::FileUtils::getInstance();
  std::string oldWritable = fu->getWritablePath();
  fu->setWritablePath(dir.string());
  // Drops the path set by the fixture, so the next access has to work out the default one from the
  // writable folder.
  ud()->reset();
  ud()->setIntegerForKey("LAST_LOTTERY", 1);
  EXPECT_EQ(ud()->getFilePath(), (dir / "UserDefault.xml").string());
  EXPECT_NE(slurp(dir / "UserDefault.xml").find("<LAST_LOTTERY>1</LAST_LOTTERY>"), std::string::npos);
  fu->setWritablePath(oldWritable);
}

TEST_F(UserDefaultTest, AFailedWriteLeavesThePreviousFileIntactAndFlushRetries) {
  engine::LogCapture log;
  ud()->setIntegerForKey("LIFE_NUM", 5);
  std::string good = slurp(file);
  ASSERT_NE(good.find("<LIFE_NUM>5</LIFE_NUM>"), std::string::npos);

  engine::setAtomicWriteFailAfter(10);
  ud()->setIntegerForKey("LIFE_NUM", 6);
  EXPECT_EQ(slurp(file), good);
  EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 6);  // kept in memory
  // The value 6 has not been saved yet, so flush() tries again and reports the failure instead of
  // treating the earlier attempt as done.
  EXPECT_FALSE(ud()->flush());
  EXPECT_EQ(slurp(file), good);

  engine::setAtomicWriteFailAfter(-1);
  EXPECT_TRUE(ud()->flush());
  // Reading from the file again shows that the retry saved the 6 that had been held in memory
  // since the failed write.
  reload();
  EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 6);

  // A symlink planted where a fixed temp name would be is neither followed
  // nor in the way.
  const fs::path victim = file.parent_path() / "victim.txt";
  std::ofstream(victim) << "untouched";
  fs::create_symlink(victim, file.string() + ".tmp");
  ud()->setIntegerForKey("LIFE_NUM", 7);
  EXPECT_TRUE(ud()->flush());
  reload();
  EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 7);
  EXPECT_EQ(slurp(victim), "untouched");
}

TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideInsteadOfOverwritten) {
  engine::LogCapture log;
  // Cut off inside the closing tag, as a half-finished write would leave it.
  std::ofstream(file) << "<userDefaultRoot><LIFE_NUM>5</LIFE_";
  reload();
  // The 5 can still be read in the text, but a file that does not parse is rejected as a whole, so
  // the default comes back.
  EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM", -1), -1);
  EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
  ud()->setIntegerForKey("LIFE_NUM", 3);
  // The new value goes to a new file, and the copy set aside keeps the damaged text for recovery.
  EXPECT_EQ(slurp(file.string() + ".damaged"), "<userDefaultRoot><LIFE_NUM>5</LIFE_");
  EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(UserDefaultTest, KeysThatAreNotXmlNamesAreRefused) {
  engine::LogCapture log;
  // Keys become element names, so these cannot be written: an empty name, a leading digit, a
  // space, a '<' and a '/'.
  for (const char* bad : {"", "1abc", "a b", "a<b", "x/y"}) {
    SCOPED_TRACE(bad);
    ud()->setIntegerForKey(bad, 1);
    EXPECT_FALSE(ud()->hasKey(bad));
  }
  EXPECT_TRUE(log.contains("refused key"));
  reload();
  // Digits, '-' and '.' are allowed after the first character.
  ud()->setIntegerForKey("ok_key-1.x", 1);
  EXPECT_EQ(ud()->getIntegerForKey("ok_key-1.x"), 1);
}

TEST_F(UserDefaultTest, TwoThreadsWritingAtOnceLoseNothing) {
  // The prefixes keep the keys of the two threads apart, so all 100 values must survive and any
  // one missing was lost by the store.
  auto writer = [this](const std::string& prefix) {
    for (int i = 0; i < 50; ++i) ud()->setIntegerForKey(prefix + std::to_string(i), i);
  };
  std::thread loading(writer, "load");
  writer("main");
  loading.join();
  // Checks the file and not just memory; a value that one thread's write had overwritten would
  // read as -1.
  reload();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ud()->getIntegerForKey("load" + std::to_string(i), -1), i);
    EXPECT_EQ(ud()->getIntegerForKey("main" + std::to_string(i), -1), i);
  }
}

// In a throw-away writable folder the store is written on flush only; in a
// durable one every set reaches the file at once.
TEST_F(UserDefaultTest, AThrowAwayFolderIsWrittenOnFlushADurableOneOnEverySet) {
  auto* fu = engine::FileUtils::getInstance();
  const std::string writable = fu->getWritablePath();
  fu->setWritablePath(dir.string());
  struct Case {
    bool durable;
    bool writtenBeforeFlush;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.durable ? "durable" : "throw-away");
    // Removes the file left by the case before, so that its existence says something about this
    // case only.
    fs::remove(file);
    fu->setWritableDurable(c.durable);
    reload();
    ud()->setIntegerForKey("LIFE_NUM", 5);
    ud()->setStringForKey("name", "x");
    ud()->deleteValueForKey("name");
    EXPECT_EQ(fs::exists(file), c.writtenBeforeFlush);
    EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 5) << "read back from memory";
    EXPECT_TRUE(ud()->flush());
    // A throw-away folder's file is written to memory only.
    EXPECT_EQ(fs::exists(file), c.durable);
    // For the throw-away folder there is no file on disk, so this read must find what flush() left
    // in memory.
    reload();
    EXPECT_EQ(ud()->getIntegerForKey("LIFE_NUM"), 5);
    EXPECT_FALSE(ud()->hasKey("name"));
  }
  // FileUtils is shared with the other tests, so both settings are put back.
  fu->setWritableDurable(true);
  fu->setWritablePath(writable);
}
