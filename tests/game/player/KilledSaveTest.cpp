// Progress survives a save killed at any moment: a child process saves in a
// loop and is killed at random points; every time, the profile loads as one
// whole state the child wrote, never a mix, never the defaults.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "PlayerTestSupport.h"
#include "engine/Log.h"
#include "player/DaUserData.h"
#include "player/SaveFile.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"

using namespace playertest;

namespace {

class KilledSaveTest : public PlayerDirTest {};

// State n: every field tells n, so a torn mix of two states shows.
void Fill(UserData& u, int n) {
  u.SetFirstRun(false);
  u.SetGolds(n);
  u.SetDiamonds(n * 7);
  u.SetCurrentLevel("L" + std::to_string(n));
  UserData::IdSet passed;
  for (int i = 0; i < n % 50; ++i) passed.insert(std::to_string(n) + "-" + std::to_string(i));
  u.SetPassedLevels(passed);
}

bool Consistent(const UserData& u) {
  const int n = u.GetGolds();
  if (u.GetDiamonds() != n * 7 || u.GetCurrentLevel() != "L" + std::to_string(n)) return false;
  if (static_cast<int>(u.GetPassedLevels().size()) != n % 50) return false;
  for (const auto& id : u.GetPassedLevels())
    if (id.rfind(std::to_string(n) + "-", 0) != 0) return false;
  return true;
}

// Reports each finished round of saves on the pipe, so the parent knows the
// child is busy saving when it kills it.
[[noreturn]] void SaveForever(int from, int reportFd) {
  engine::setLogSink([](const engine::LogLine&) {});
  for (int n = from;; ++n) {
    UserData u;
    Fill(u, n);
    u.Save();
    UserDataKv kv;
    kv.Insert("n", std::to_string(n));
    kv.Insert("check", std::to_string(n * 3));
    kv.Save();
    const char done = 1;
    if (::write(reportFd, &done, 1) != 1) ::_exit(1);
  }
}

}  // namespace

TEST_F(KilledSaveTest, ProfileLoadsTheOldOrTheNewStateAfterAKill) {
  {
    UserData u;
    Fill(u, 1);
    ASSERT_TRUE(u.Save());
  }
  std::mt19937 gen(20251223);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
  int last = 1;
  for (int round = 0; round < 100; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(last + 1, fds[1]);
    }
    ::close(fds[1]);
    // Let it finish a few saves, then kill it somewhere inside the next ones.
    const int rounds = 1 + round % 3;
    for (int i = 0; i < rounds; ++i) {
      char c;
      ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    ::usleep(static_cast<useconds_t>(pause(gen)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::LogCapture log;
    UserData u;
    u.SetGolds(-1);
    ASSERT_TRUE(DaUserData::Load(u)) << "round " << round;
    EXPECT_TRUE(Consistent(u)) << "round " << round << ": gold " << u.GetGolds() << " level " << u.GetCurrentLevel();
    EXPECT_GE(u.GetGolds(), last + rounds) << "round " << round;  // reported saves are never lost
    EXPECT_FALSE(log.contains("damaged")) << "round " << round;
    UserDataKv kv;
    ASSERT_TRUE(kv.Load());
    if (!kv.GetVal("n").empty()) {
      EXPECT_EQ(std::stoi(kv.GetVal("check")), std::stoi(kv.GetVal("n")) * 3) << "round " << round;
    }
    last = std::max(last, u.GetGolds());
  }
  EXPECT_FALSE(fs::exists(SaveFile::DamagedPath(DaUserData::FilePath())));
}
