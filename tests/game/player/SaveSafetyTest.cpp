// Damaged, torn and unwritable save files, for each of the six files.
#include <functional>
#include <random>

#include "PlayerTestSupport.h"
#include "engine/Log.h"
#include "player/CountdownTimer.h"
#include "player/DaEnergyRecovery.h"
#include "player/DaUserData.h"
#include "player/DataAccess.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/PlayerSupport.h"
#include "player/SaveFile.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "player/UserDataKv2.h"

using namespace playertest;

namespace {

// One save file: writes numbered states through its real saver, and loads
// into an object that already holds a state (0: as constructed).
struct Subject {
  // Shown in the trace of a failing check, since every test loops over several subjects.
  const char* name;
  std::string file;
  // Takes a state number and returns the saver's own result. Each call builds a new object, so a
  // state can reach a later load only through the file.
  std::function<bool(int state)> save;
  // Returns the object's state as text after loading. The loader's result is ignored on purpose:
  // what counts is what the object holds afterwards, the preset included if nothing could be
  // loaded.
  std::function<std::string(int preset)> load;
  // The text that load must return for a state; the two have to format alike.
  std::function<std::string(int state)> describe;
  std::function<SaveFormat()> format;
  // Whether a file cut short can be told from a whole one. A countdown file
  // cut after a line is a valid file missing a key, and one cut inside its
  // last number a valid file with another number.
  bool cutShortIsDamage = true;
  // Worked out on each call, because the data directory changes with every test.
  std::string Path() const { return DataAccess::GetDataDirPath() + file; }
};

// Joins both values so that one comparison covers them: state 1 gives "1@1766491201". A file
// restored only in part would not match.
std::string CountdownState(int left, int64_t time) { return std::to_string(left) + "@" + std::to_string(time); }

// Both countdown files share one format, so the subject uses CountdownTimer directly instead of
// the classes on top of it. The lambdas capture the file name by value because they outlive this
// call. The closing false marks cut files as possibly valid.
Subject CountdownSubject(const char* name, std::string file) {
  return Subject{
      name, file,
      [file](int v) { return CountdownTimer(DataAccess::GetDataDirPath() + file, v, kNoon + v).Save(); },
      [file](int preset) {
        CountdownTimer t(DataAccess::GetDataDirPath() + file, preset, kNoon + preset);
        t.Load();
        return CountdownState(t.GetLeftSeconds(), t.GetTime());
      },
      [](int v) { return CountdownState(v, kNoon + v); }, &CountdownTimer::Format, false};
}

std::vector<Subject> Subjects() {
  return {
      {"profile", m_FileNameUserData,
       [](int v) {
         // The number goes into two fields, so state 2 reads back as "200/2" and a profile mixing
         // two states is noticed.
         UserData u;
         u.SetGolds(v * 100);
         u.SetCurrentLevel(std::to_string(v));
         return u.Save();
       },
       [](int preset) {
         UserData u;
         u.SetGolds(preset * 100);
         u.SetCurrentLevel(std::to_string(preset));
         u.Load();
         return std::to_string(u.GetGolds()) + "/" + u.GetCurrentLevel();
       },
       [](int v) { return std::to_string(v * 100) + "/" + std::to_string(v); }, &DaUserData::Format},
      {"key-value store", "user_data_kv.txt",
       [](int v) {
         UserDataKv kv;
         kv.Insert("k", std::to_string(v));
         return kv.Save();
       },
       [](int preset) {
         UserDataKv kv;
         // Preset 0 leaves the key out instead of storing "0", and describe keeps the same
         // distinction by returning an empty text for 0.
         if (preset) kv.Insert("k", std::to_string(preset));
         kv.Load();
         return kv.GetVal("k");
       },
       [](int v) { return v ? std::to_string(v) : std::string(); }, &UserDataKv::Format},
      {"typed store", "user_data_kv_2.txt",
       [](int v) {
         UserDataKv2 kv;
         kv.Data().IntMap["k"] = v;
         return kv.Save();
       },
       [](int preset) {
         UserDataKv2 kv;
         if (preset) kv.Data().IntMap["k"] = preset;
         kv.Load();
         // count comes first because operator[] would insert a missing key with 0, and a lost
         // value would then read as "0".
         return kv.Data().IntMap.count("k") ? std::to_string(kv.Data().IntMap["k"]) : std::string();
       },
       [](int v) { return v ? std::to_string(v) : std::string(); }, &UserDataKv2::Format},
      {"energy record", "ActionPointsRecovery.txt",
       [](int v) {
         EnergyRecovery r;
         r.SetLeftSeconds(v);
         r.SetTime(kNoon + v);
         return DaEnergyRecovery::Save(r);
       },
       [](int preset) {
         EnergyRecovery r;
         r.SetLeftSeconds(preset);
         r.SetTime(kNoon + preset);
         DaEnergyRecovery::Load(r);
         return CountdownState(r.GetLeftSeconds(), r.GetTime());
       },
       [](int v) { return CountdownState(v, kNoon + v); }, &DaEnergyRecovery::Format},
      CountdownSubject("unlimited energy", EnergyUnlimited::FileName()),
      CountdownSubject("slot machine", TimeLimiterSlotMachine::FileName()),
  };
}

struct Fault {
  const char* name;
  // Receives the bytes of a whole file and returns what is written in its place. Some faults
  // ignore the input.
  std::function<std::string(const std::string& good)> damage;
};

// The resize pads the text with zero bytes to 64, giving a file that starts like a container but
// carries no content behind it.
std::string Signature() {
  std::string s = "Tanbrook Encryption v2014.11.28";
  s.resize(64, '\0');
  return s;
}

// Runs from a file cut short to one that is intact but sealed with another key, so that loaders
// must reject content that does not decode as well as content that is incomplete.
std::vector<Fault> Faults() {
  return {
      {"cut at a line end",
       [](const std::string& good) {
         // Looks backwards from two thirds of the size for a CRLF and keeps it: in a 90-byte file
         // with its last such CRLF at 50, the first 52 bytes remain. A file with no line ends is
         // cut in half.
         size_t cut = good.rfind("\r\n", good.size() * 2 / 3);
         if (cut == std::string::npos) cut = good.rfind('\n', good.size() * 2 / 3);
         return good.substr(0, cut == std::string::npos ? good.size() / 2 : cut + 2);
       }},
      {"truncated",
       [](const std::string& good) {
         std::string t = good.substr(0, good.size() * 2 / 3);
         // Drops a line end that happens to fall at the cut, so this fault stays different from
         // the one above.
         if (!t.empty() && t.back() == '\n') t.pop_back();
         return t;
       }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"garbage",
       [](const std::string&) {
         // The fixed seed produces the same bytes on every run, so a failure can be repeated.
         std::mt19937 gen(1234);
         std::string g = "\x13\x37garbage\xff<<{";
         for (int i = 0; i < 200; ++i) g.push_back(static_cast<char>(gen() & 0xff));
         return g;
       }},
      {"bare container signature", [](const std::string&) { return Signature(); }},
      {"wrong key", [](const std::string& good) { return PlayerSupport::SealContainer(good, "not the key at all"); }},
  };
}

class SaveSafetyTest : public PlayerDirTest {
 protected:
  // SetUp runs once per test while the loops go through many subjects, so leftovers such as an
  // older backup must go before each round. The directory itself stays, as the engine's writable
  // path points to it.
  void Clear() {
    for (auto& e : fs::directory_iterator(root_)) fs::remove_all(e.path());
  }
};

}  // namespace

TEST_F(SaveSafetyTest, DamagedFileIsSetAsideAndTheBackupRestored) {
  for (const auto& s : Subjects()) {
    for (const auto& f : Faults()) {
      // A cut countdown file may still parse, so expecting a recovery would be wrong for these two
      // faults; the other faults still apply to it.
      if (!s.cutShortIsDamage && (std::string(f.name) == "truncated" || std::string(f.name) == "cut at a line end"))
        continue;
      SCOPED_TRACE(std::string(s.name) + ", " + f.name);
      Clear();
      // The first save becomes the backup of the second. The damage then hits state 2, so a
      // correct recovery gives state 1.
      ASSERT_TRUE(s.save(1));
      ASSERT_TRUE(s.save(2));
      // Read before the load, so the recovered file can be compared with the backup as it stood
      // before any recovery.
      const std::string backup = Slurp(SaveFile::BackupPath(s.Path()));
      const std::string damaged = f.damage(Slurp(s.Path()));
      Spit(s.Path(), damaged);

      engine::LogCapture log;
      EXPECT_EQ(s.load(0), s.describe(1));
      EXPECT_TRUE(log.contains("damaged"));
      EXPECT_EQ(Slurp(SaveFile::DamagedPath(s.Path())), damaged);
      EXPECT_EQ(Slurp(s.Path()), backup);  // the good copy is back in place

      // Saving on keeps the damaged file aside untouched.
      ASSERT_TRUE(s.save(3));
      EXPECT_EQ(s.load(0), s.describe(3));
      EXPECT_EQ(Slurp(SaveFile::DamagedPath(s.Path())), damaged);
    }
  }
}

TEST_F(SaveSafetyTest, DamagedFileWithoutBackupKeepsTheCurrentState) {
  for (const auto& s : Subjects()) {
    for (const auto& f : Faults()) {
      if (!s.cutShortIsDamage && (std::string(f.name) == "truncated" || std::string(f.name) == "cut at a line end"))
        continue;
      SCOPED_TRACE(std::string(s.name) + ", " + f.name);
      Clear();
      // One save only: a first save makes no backup, so there is nothing to fall back on.
      ASSERT_TRUE(s.save(2));
      Spit(s.Path(), f.damage(Slurp(s.Path())));
      // Preset 5 differs from the saved state 2 and from a new object, so both a partly applied
      // file and a reset to defaults would fail the check.
      EXPECT_EQ(s.load(5), s.describe(5));
    }
  }
}

TEST_F(SaveSafetyTest, DamagedBackupTooKeepsTheCurrentState) {
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    ASSERT_TRUE(s.save(1));
    ASSERT_TRUE(s.save(2));
    Spit(s.Path(), Signature());
    // With both copies unreadable the loader has to say so in the log and leave the preset alone.
    Spit(SaveFile::BackupPath(s.Path()), "\x01\x02 torn");
    engine::LogCapture log;
    EXPECT_EQ(s.load(5), s.describe(5));
    EXPECT_TRUE(log.contains("damaged too"));
  }
}

// The loader moved a damaged file aside and the game died before saving.
TEST_F(SaveSafetyTest, MissingFileBesideAGoodBackupIsRestored) {
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    ASSERT_TRUE(s.save(1));
    ASSERT_TRUE(s.save(2));
    fs::remove(s.Path());
    // State 1 comes from the backup, as state 2 went with the removed file. The next check wants
    // the main file back on disk, not only the state in memory.
    EXPECT_EQ(s.load(0), s.describe(1));
    EXPECT_TRUE(fs::exists(s.Path()));
  }
}

TEST_F(SaveSafetyTest, BackupHoldsThePreviousState) {
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    ASSERT_TRUE(s.save(1));
    EXPECT_FALSE(fs::exists(SaveFile::BackupPath(s.Path())));
    ASSERT_TRUE(s.save(2));
    ASSERT_TRUE(s.save(3));
    ASSERT_TRUE(s.save(3));  // an unchanged save does not push the backup on
    // Puts the backup in place of the main file so the ordinary loader can read it. Had the
    // repeated save of state 3 moved the backup on, this would give 3 instead of 2.
    fs::rename(SaveFile::BackupPath(s.Path()), s.Path());
    EXPECT_EQ(s.load(0), s.describe(2));
  }
}

// A throw-away profile (the headless runner's) keeps no backups, and its
// saves still load as written.
TEST_F(SaveSafetyTest, AThrowAwayFolderKeepsNoBackup) {
  // The destructor restores the setting even when an ASSERT leaves the test early. FileUtils is
  // shared by the whole process and the fixture's TearDown does not reset this switch.
  struct Durable {
    ~Durable() { engine::FileUtils::getInstance()->setWritableDurable(true); }
  } back;
  engine::FileUtils::getInstance()->setWritableDurable(false);
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    ASSERT_TRUE(s.save(1));
    ASSERT_TRUE(s.save(2));
    // Asks FileUtils, which also knows the files held in memory, whereas fs::exists below sees the
    // disk alone.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isRegularFileAt(SaveFile::BackupPath(s.Path())));
    EXPECT_FALSE(fs::exists(s.Path())) << "kept in memory";
    EXPECT_EQ(s.load(0), s.describe(2));
  }
}

// In a throw-away folder a damaged file is set aside and its backup put
// back in memory; the disk sees it all once the folder is made durable.
TEST_F(SaveSafetyTest, AThrowAwayFolderSetsADamagedFileAsideInMemory) {
  auto* files = engine::FileUtils::getInstance();
  struct Durable {
    ~Durable() { engine::FileUtils::getInstance()->setWritableDurable(true); }
  } back;
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    // Saved while the folder is still durable, so that the file and its backup are really on disk
    // before the switch.
    ASSERT_TRUE(s.save(1));
    ASSERT_TRUE(s.save(2));
    const std::string backup = Slurp(SaveFile::BackupPath(s.Path()));
    Spit(s.Path(), Signature());
    files->setWritableDurable(false);
    engine::LogCapture log;
    EXPECT_EQ(s.load(0), s.describe(1));
    EXPECT_TRUE(log.contains("damaged"));
    std::string aside;
    // Read through FileUtils because the file set aside exists only in memory at this point.
    EXPECT_TRUE(files->readFileAt(SaveFile::DamagedPath(s.Path()), aside));
    EXPECT_EQ(aside, Signature());
    EXPECT_EQ(Slurp(s.Path()), Signature()) << "the disk is as it was";
    EXPECT_FALSE(fs::exists(SaveFile::DamagedPath(s.Path())));
    // Making the folder durable again writes out what was held in memory: the damaged file under
    // its aside name and the backup as the main file.
    files->setWritableDurable(true);
    EXPECT_EQ(Slurp(SaveFile::DamagedPath(s.Path())), Signature());
    EXPECT_EQ(Slurp(s.Path()), backup);
  }
}

TEST_F(SaveSafetyTest, WriteFailingPartWayLeavesTheOldFile) {
  for (const auto& s : Subjects()) {
    // Every limit, from 0 up to 100000, must make the save report failure and leave state 1 on
    // disk byte for byte.
    for (long long after : {0LL, 1LL, 7LL, 100000LL}) {
      SCOPED_TRACE(std::string(s.name) + " failing after " + std::to_string(after));
      Clear();
      ASSERT_TRUE(s.save(1));
      const std::string before = Slurp(s.Path());
      engine::LogCapture log;
      engine::setAtomicWriteFailAfter(after);
      EXPECT_FALSE(s.save(2));
      // Switched off before the next round, whose first save has to succeed.
      engine::setAtomicWriteFailAfter(-1);
      EXPECT_TRUE(log.contains("cannot save"));
      EXPECT_EQ(Slurp(s.Path()), before);
      EXPECT_EQ(s.load(0), s.describe(1));
    }
  }
}

TEST_F(SaveSafetyTest, UnwritableDirectoryIsReportedAndMemoryKept) {
  // A regular file cannot have children, so the "blocker/saves" directory below cannot be created.
  Spit(root_.string() + "/blocker", "a file where the save directory must be");
  {
    // A capture of its own, ended before the loop, keeps messages from the path change out of the
    // checks that follow.
    engine::LogCapture quiet;
    engine::FileUtils::getInstance()->setWritablePath(root_.string() + "/blocker/saves");
  }
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    engine::LogCapture log;
    EXPECT_FALSE(s.save(1));
    EXPECT_TRUE(log.contains("cannot save"));
  }
  UserData u;
  u.SetGolds(4321);
  EXPECT_FALSE(u.Save());
  EXPECT_EQ(u.GetGolds(), 4321);
}

TEST_F(SaveSafetyTest, PeekChangesNoFile) {
  for (const auto& s : Subjects()) {
    SCOPED_TRACE(s.name);
    Clear();
    ASSERT_TRUE(s.save(1));
    ASSERT_TRUE(s.save(2));
    Spit(s.Path(), "\x01 torn");
    // Peek picks the same source a load would, the backup, but unlike a load it neither moves the
    // damaged file aside nor puts the backup in its place.
    SaveFile::Loaded l = SaveFile::Peek(s.Path(), s.format());
    EXPECT_EQ(l.source, SaveFile::Source::Backup);
    EXPECT_EQ(Slurp(s.Path()), "\x01 torn");
    EXPECT_FALSE(fs::exists(SaveFile::DamagedPath(s.Path())));
  }
}
