// A claim survives a kill at any moment as a whole: a child process claims
// a day and a roll in a loop (the clock a day on each time) and is killed at
// random points; every time, the next start finds the profile, the string
// store and both timers telling the same number of claims, never a day
// signed without its prize or a cool-down started without its payout.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "../player/PlayerTestSupport.h"
#include "data/CiDailyReward.h"
#include "engine/Log.h"
#include "player/DaUserData.h"
#include "player/EnergyUnlimited.h"
#include "player/SaveFile.h"
#include "player/SaveJournal.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "rewards/RewardClaim.h"

using namespace playertest;

namespace {

constexpr int64_t kDay = 86400;

class RewardClaimKill : public PlayerDirTest {};

CiDailyReward Day() {
  CiDailyReward row;
  row.Id = "0";
  row.Gold = 7;
  row.Diamond = 3;
  row.UnlimitedEnergy = 1000;
  return row;
}

// Starts where the files stand, as a restarted game does.
[[noreturn]] void ClaimForever(int reportFd) {
  engine::setLogSink([](const engine::LogLine&) {});
  SaveJournal::Recover();
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetGolds(0);
  profile->SetDiamonds(0);
  profile->SetGrowthMaterial1(0);
  DaUserData::Load(*profile);
  UserDataKv* kv = Singleton<UserDataKv>::GetInstance();
  *kv = UserDataKv();
  kv->Load();
  // A day, then its roll; a roll a kill cut off is made up first.
  for (;;) {
    const int days = RewardClaim::SignInCount(*kv);
    const int rolls = std::atoi(kv->GetVal("slot_machine_use_count").c_str());
    if (rolls < days) {
      GameClock::SetNow(kNoon + (days - 1) * kDay);
      *Singleton<TimeLimiterSlotMachine>::GetInstance() = TimeLimiterSlotMachine();
      if (!Singleton<TimeLimiterSlotMachine>::GetInstance()->Update()) ::_exit(3);
      if (!RewardClaim::ClaimRoll(RewardClaim::kGrowupMaterial1, 5, 600)) ::_exit(4);
      const char c = 1;
      if (::write(reportFd, &c, 1) != 1) ::_exit(1);
    } else {
      GameClock::SetNow(kNoon + days * kDay);
      if (!RewardClaim::ClaimDay(Day(), false).claimed) ::_exit(2);
    }
  }
}

}  // namespace

TEST_F(RewardClaimKill, EveryClaimIsWholeOrAbsentAfterAKill) {
  {
    UserData u;
    u.SetGolds(0);
    u.SetDiamonds(0);
    u.SetGrowthMaterial1(0);
    ASSERT_TRUE(u.Save());
  }
  std::mt19937 gen(20250615);
  std::uniform_int_distribution<int> pause(0, 4000);  // microseconds
  int reported = 0;
  for (int round = 0; round < 60; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      ClaimForever(fds[1]);
    }
    ::close(fds[1]);
    const int rounds = 1 + round % 2;
    for (int i = 0; i < rounds; ++i) {
      char c;
      ASSERT_EQ(::read(fds[0], &c, 1), 1) << "round " << round;
    }
    reported += rounds;
    ::usleep(static_cast<useconds_t>(pause(gen)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " exit " << WEXITSTATUS(status);

    // The next start.
    engine::LogCapture log;
    ASSERT_TRUE(SaveJournal::Recover()) << "round " << round;
    UserData u;
    ASSERT_TRUE(DaUserData::Load(u)) << "round " << round;
    UserDataKv kv;
    ASSERT_TRUE(kv.Load());
    const int days = RewardClaim::SignInCount(kv);
    const int rolls = std::atoi(kv.GetVal("slot_machine_use_count").c_str());
    EXPECT_GE(rolls, reported) << "round " << round << ": a reported claim was lost";
    EXPECT_EQ(u.GetGolds(), 7 * days) << "round " << round;
    EXPECT_EQ(u.GetDiamonds(), 3 * days) << "round " << round;
    EXPECT_EQ(u.GetGrowthMaterial1(), 5 * rolls) << "round " << round;
    // A roll follows its day, so the two counts differ by at most one.
    EXPECT_TRUE(rolls == days || rolls == days - 1) << "round " << round << ": " << days << " days, " << rolls << " rolls";
    EnergyUnlimited unlimited(EnergyUnlimited::FileName());
    EXPECT_EQ(unlimited.GetTime(), kNoon + (days - 1) * kDay) << "round " << round;
    TimeLimiterSlotMachine slot(TimeLimiterSlotMachine::FileName());
    if (rolls > 0) {
      // Either the last roll's cool-down as it was started, or, when a kill
      // fell between the next roll's timer tick (which saves the expired
      // cool-down) and its claim, that same cool-down run out a day later.
      const bool asStarted = slot.GetTime() == kNoon + (rolls - 1) * kDay && slot.GetLeftSeconds() == 600;
      const bool ranOut = slot.GetTime() == kNoon + rolls * kDay && slot.GetLeftSeconds() == 0 && days > rolls;
      EXPECT_TRUE(asStarted || ranOut) << "round " << round << ": timer " << slot.GetTime() << " left "
                                       << slot.GetLeftSeconds() << ", " << rolls << " rolls";
    }
    EXPECT_FALSE(log.contains("damaged")) << "round " << round;
    EXPECT_FALSE(fs::exists(SaveJournal::FilePath()));
    reported = rolls;
  }
}

TEST_F(RewardClaimKill, AJournalOfAnythingButPlayerFilesIsRefused) {
  const std::string evil = std::string("QuillmereSaveJournal 1\n") + "../escape.txt\n2\nhi\nend 1\n";
  Spit(SaveJournal::FilePath(), evil);
  engine::LogCapture log;
  EXPECT_FALSE(SaveJournal::Recover());
  EXPECT_FALSE(fs::exists(root_ / ".." / "escape.txt"));
  EXPECT_TRUE(fs::exists(SaveFile::DamagedPath(SaveJournal::FilePath())));
  std::vector<SaveJournal::Entry> entries;
  const std::string good = SaveJournal::ToText({{"user_data_kv.txt", "a=1\r\n"}});
  EXPECT_TRUE(SaveJournal::FromText(good, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, "a=1\r\n");
  // Cut anywhere, it is not a journal.
  for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(SaveJournal::FromText(good.substr(0, cut), entries)) << cut;
}
