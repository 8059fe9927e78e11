/*
 * Checks the time-based player features by moving a simulated clock instead of waiting. The tests
 * set or advance GameClock, ask an object for its state and compare the answer, often together
 * with the bytes on disk. A second object built on the same path stands for a restart of the game.
 * Running through them are two rules: a refresh that changes nothing leaves the files alone, and a
 * clock that was moved does not break or wrap a countdown.
 */
#include <climits>

#include "PlayerTestSupport.h"
#include "engine/Scheduler.h"
#include "player/CountdownTimer.h"
#include "player/DaEnergyRecovery.h"
#include "player/ElapsedTime.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/PlayerSupport.h"
#include "player/SignIn.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"

using namespace playertest;

namespace {

class TimersTest : public PlayerDirTest {
 protected:
  std::string UnlimitedPath() { return PathOf(EnergyUnlimited::FileName()); }
  std::string SlotPath() { return PathOf(TimeLimiterSlotMachine::FileName()); }
};

constexpr int64_t kDay = 86400;

}  // namespace

TEST_F(TimersTest, CountdownFileFormAndReading) {
  // Time is a whole number of seconds but is written with six decimals. Reading drops a fraction,
  // so 5.9 below becomes 5.
  EXPECT_EQ(CountdownTimer::ToText(600, kNoon), "LeftSeconds=600\r\nTime=1766491200.000000\r\n");
  struct Case {
    const char* text;
    bool ok;
    // The left and time columns are compared only where ok is true.
    int left;
    int64_t time;
  } cases[] = {
      {"LeftSeconds=600\r\nTime=1766491200.000000\r\n", true, 600, kNoon},
      {"Time=5.9\r\nLeftSeconds=-3\r\n", true, -3, 5},
      {"LeftSeconds=1\r\nTime=4102444800000\r\n", true, 1, 4102444800000LL},
      {"LeftSeconds=99999999999\r\nTime=1\r\n", true, INT_MAX, 1},
      // What the format allows: a key missing or empty keeps its value, no
      // last line end, lines without "=", a hand-written file.
      {"LeftSeconds=600\r\nTime=\r\n", true, 600, 77},
      {"LeftSeconds=600\r\n", true, 600, 77},
      {"Time=1766491200\r\n", true, 11, kNoon},
      {"LeftSeconds=600\r\nTime=1", true, 600, 1},
      {"# cool-down\r\nLeftSeconds=5\r\n\r\nTime=9\r\n", true, 5, 9},
      {"LeftSeconds=30\nTime=9\n", true, 30, 9},
      // What can never be one.
      {"LeftSeconds=600\r\nTime=abc\r\n", false, 0, 0},
      {"nothing here\r\n", false, 0, 0},
      {"LeftSeconds=\x01\x02\r\n", false, 0, 0},
  };
  for (const auto& c : cases) {
    // The presets 11 and 77 match no value in the texts, so a key missing from a text shows by its
    // preset surviving. A count too large for int is held at INT_MAX.
    int left = 11;
    int64_t time = 77;
    EXPECT_EQ(CountdownTimer::FromText(c.text, left, time), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(left, c.left) << c.text;
      EXPECT_EQ(time, c.time) << c.text;
    }
  }
}

TEST_F(TimersTest, CountdownWithoutPathIsNeverWritten) {
  // An empty path means there is nowhere to save. Save still reports success, so callers need not
  // treat such a timer as a failure.
  CountdownTimer t("", 5, kNoon);
  EXPECT_TRUE(t.Save());
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(TimersTest, UnlimitedEnergyText) {
  struct Case {
    int left;
    const char* want;
  } cases[] = {{3725, "01:02:05"}, {59, "00:59"}, {3600, "01:00:00"}, {0, ""}, {-10, ""}, {90000, "25:00:00"}};
  // 3725 s is 1 h, 2 min and 5 s. Hours are left out below 3600 s and are not wrapped into days,
  // so 90000 s shows as 25 hours. Zero and negative values give an empty text, which stands for no
  // time left.
  for (const auto& c : cases) EXPECT_EQ(EnergyUnlimited::FormatLeft(c.left), c.want) << c.left;

  EnergyUnlimited u(UnlimitedPath());
  EXPECT_EQ(u.GetLeftSecondsString(), "");
  // Asking for the time left before any grant must not create a file.
  EXPECT_FALSE(fs::exists(UnlimitedPath()));
  u.Grant(3725);
  EXPECT_EQ(u.GetLeftSecondsString(), "01:02:05");
  // Advancing by exactly the granted time already ends the period.
  GameClock::Advance(3725);
  EXPECT_EQ(u.GetLeftSecondsString(), "");
  u.Grant(10);
  u.Grant(20);  // a new grant replaces what was left
  // Read by a new object from the file: the answer is 20, not the sum of 30.
  EXPECT_EQ(EnergyUnlimited(UnlimitedPath()).GetLeftSeconds(), 20);
}

TEST_F(TimersTest, DisplayRefreshesDoNotRewriteTheTimers) {
  EnergyUnlimited u(UnlimitedPath());
  u.Grant(100);
  UserDataKv kv;
  TimeLimiterSlotMachine slot(SlotPath());
  slot.Reset(kv, 600);
  const std::string unlimitedFile = Slurp(UnlimitedPath());
  const std::string slotFile = Slurp(SlotPath());
  // The time left is worked out from the stored start and the clock, so it falls from 600 to 595
  // while the file keeps its first content.
  for (int i = 0; i < 5; ++i) {
    GameClock::Advance(1);
    EXPECT_FALSE(u.GetLeftSecondsString().empty());
    EXPECT_FALSE(slot.Update(kv));
  }
  EXPECT_EQ(Slurp(UnlimitedPath()), unlimitedFile);
  EXPECT_EQ(Slurp(SlotPath()), slotFile);
  EXPECT_EQ(slot.GetLeftSeconds(), 595);
}

TEST_F(TimersTest, SlotMachineCoolDown) {
  UserDataKv kv;
  {
    TimeLimiterSlotMachine slot(SlotPath());
    EXPECT_TRUE(slot.Update(kv));  // never used: available without a file
    EXPECT_FALSE(fs::exists(SlotPath()));
    slot.Reset(kv, 300);
    EXPECT_EQ(kv.GetVal("slot_machine_use_count"), "1");
    // One second short of the 300 s, to test the edge: still blocked at 299 here, and available
    // after the restart once one more second has passed.
    GameClock::Advance(299);
    EXPECT_FALSE(slot.Update(kv));
  }
  // The cool-down survives a restart.
  TimeLimiterSlotMachine restarted(SlotPath());
  EXPECT_FALSE(restarted.Update(kv));
  GameClock::Advance(1);
  EXPECT_TRUE(restarted.Update(kv));
  restarted.Reset(kv, 300);
  EXPECT_EQ(kv.GetVal("slot_machine_use_count"), "2");
  // The test never calls kv.Save, so finding the count in a freshly loaded store shows that Reset
  // saves the store itself.
  UserDataKv saved;
  saved.Load();
  EXPECT_EQ(saved.GetVal("slot_machine_use_count"), "2");
}

TEST_F(TimersTest, CountsNearIntMaxDoNotWrap) {
  UserDataKv kv;
  // This is INT_MAX. One more would overflow a signed int, so both counters have to stay at the
  // limit instead of going negative.
  kv.Insert("slot_machine_use_count", "2147483647");
  kv.Insert("SignInCount", "2147483647");
  TimeLimiterSlotMachine slot(SlotPath());
  slot.Reset(kv, 1);
  SignIn().Sign(kv);
  EXPECT_EQ(kv.GetVal("slot_machine_use_count"), "2147483647");
  EXPECT_EQ(kv.GetVal("SignInCount"), "2147483647");
}

TEST_F(TimersTest, SignInOncePerDayKeepingNineDates) {
  UserDataKv kv;
  SignIn s;
  EXPECT_FALSE(s.HasTodaySign(kv));
  s.Sign(kv);
  // The second call on the same day changes nothing: the count stays 1 and the date appears once.
  s.Sign(kv);
  EXPECT_TRUE(s.HasTodaySign(kv));
  EXPECT_EQ(kv.GetVal("SignInCount"), "1");
  EXPECT_EQ(kv.GetVal("SignInLastDates"), "2025.12.23");
  // Nine more days make ten sign-ins. The list keeps the latest nine dates, so 2025.12.23 drops
  // out while the count still reaches 10.
  for (int d = 1; d < 10; ++d) {
    GameClock::Advance(kDay);
    s.Sign(kv);
  }
  EXPECT_EQ(kv.GetVal("SignInCount"), "10");
  EXPECT_EQ(kv.GetVal("SignInLastDates"),
            "2025.12.24 , 2025.12.25 , 2025.12.26 , 2025.12.27 , 2025.12.28 , 2025.12.29 , 2025.12.30 , 2025.12.31 , "
            "2026.01.01");
  UserDataKv saved;
  saved.Load();
  EXPECT_EQ(saved.GetVal("SignInCount"), "10");
}

// The sign-in day changes at midnight UTC, whatever the local zone.
TEST_F(TimersTest, SignInDayTurnsAtUtcMidnight) {
  const int64_t midnight = kNoon + 12 * 3600;  // 2025-12-24 00:00:00 UTC
  struct Case {
    int64_t signedAt, askedAt, localOffset;
    bool signedToday;
  } cases[] = {
      {midnight - 1, midnight - 1, 0, true},
      {midnight - 1, midnight, 0, false},
      {midnight - 3600, midnight - 1, 8 * 3600, true},   // local time is already the next day
      {midnight, midnight + 3600, -10 * 3600, true},    // local time is still the day before
      {midnight, midnight + kDay - 1, 0, true},
      {midnight, midnight + kDay, 0, false},
  };
  for (const auto& c : cases) {
    GameClock::SetLocalOffset(c.localOffset);
    // A new store for each case, so a sign-in from an earlier row cannot answer for this one.
    UserDataKv kv;
    GameClock::SetNow(c.signedAt);
    SignIn().Sign(kv);
    GameClock::SetNow(c.askedAt);
    EXPECT_EQ(SignIn().HasTodaySign(kv), c.signedToday) << c.signedAt << " -> " << c.askedAt;
  }
  GameClock::SetNow(midnight);
  EXPECT_EQ(SignIn::GetTodayDateString(), "2025.12.24");
  EXPECT_EQ(SignIn::DateString(0), "1970.01.01");
}

// Every device measured against a clock moved while the game was away.
TEST_F(TimersTest, ClockMovedWhileAway) {
  struct Case {
    const char* what;
    int64_t shift;   // clock change after the state was saved at noon
    bool timeZero;   // the files hold "Time" = 0 instead
    int wantEnergy;
    int wantEnergyLeft;  // -1: countdown stopped
    const char* wantUnlimited;
    bool wantSlotAvailable;
    int wantSlotLeft;
    bool wantSignedToday;  // a clock behind the last sign-in counts as signed
  } cases[] = {
      {"back 1 hour", -3600, false, 5, 100, "01:00:00", false, 600, true},
      {"back 1 day", -kDay, false, 5, 100, "01:00:00", false, 600, true},
      {"forward 1 day", kDay, false, 10, -1, "", true, 0, false},
      {"forward 100 years", 3155760000LL, false, 10, -1, "", true, 0, false},
      {"Time = 0", 0, true, 5, 600, "", true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, so files left by the previous case must go before the state
    // is saved again.
    for (auto& entry : fs::directory_iterator(root_)) fs::remove(entry.path());
    GameClock::SetNow(kNoon);
    UserData user;
    user.SetEnergy(5);
    user.SetEnergyMax(10);
    UserDataKv kv;
    {
      // The starting state for every case, all as of noon: 100 s to the next energy point, 3600 s
      // of unlimited energy, a 600 s cool-down and a sign-in.
      EnergyRecovery r;
      r.SetLeftSeconds(100);
      r.SetTime(kNoon);
      DaEnergyRecovery::Save(r);
      EnergyUnlimited(UnlimitedPath()).Grant(3600);
      TimeLimiterSlotMachine(SlotPath()).Reset(kv, 600);
      SignIn().Sign(kv);
    }
    if (c.timeZero) {
      // A zero Time is no usable starting moment. The expected result is a fresh 600 s energy
      // countdown with no points credited for the decades since 1970, while the other two timers
      // count as run out.
      Spit(DaEnergyRecovery::FilePath(), "<Root><ActionPointsRecovery LeftSeconds=\"100\" Time=\"0\"/></Root>");
      Spit(UnlimitedPath(), CountdownTimer::ToText(3600, 0));
      Spit(SlotPath(), CountdownTimer::ToText(600, 0));
    }
    GameClock::SetNow(kNoon + c.shift);

    EnergyRecovery r;
    r.SetRecoverySeconds(600);
    ASSERT_TRUE(DaEnergyRecovery::Load(r));
    // Filling the five missing points takes 100 + 4 * 600 = 2500 s. A day forward therefore
    // reaches the maximum of 10 and stops the countdown, and a clock set back credits nothing.
    r.Recover(user);
    EXPECT_EQ(user.GetEnergy(), c.wantEnergy);
    if (c.wantEnergyLeft < 0) {
      EXPECT_FALSE(r.IsRunning());
    } else {
      EXPECT_EQ(r.GetLeftSeconds(), c.wantEnergyLeft);
    }
    EnergyUnlimited unlimited(UnlimitedPath());
    EXPECT_EQ(unlimited.GetLeftSecondsString(), c.wantUnlimited);
    TimeLimiterSlotMachine slot(SlotPath());
    EXPECT_EQ(slot.Update(kv), c.wantSlotAvailable);
    EXPECT_EQ(slot.GetLeftSeconds(), c.wantSlotLeft);
    EXPECT_EQ(SignIn().HasTodaySign(kv), c.wantSignedToday);

    // Time then runs on normally from the new clock: nothing was added.
    // The cool-down waits until the clock is past the moment it last saw,
    // so a clock set back never runs it down.
    GameClock::Advance(60);
    // Energy counts on from the new clock even after a step back, going from 100 to 40 s, whereas
    // the cool-down below holds its full 600 s in that case.
    r.Recover(user);
    if (c.wantEnergyLeft > 0) {
      EXPECT_EQ(r.GetLeftSeconds(), c.wantEnergyLeft - 60);
    }
    if (c.wantSlotLeft > 0) {
      slot.Update(kv);
      EXPECT_EQ(slot.GetLeftSeconds(), c.shift < 0 ? c.wantSlotLeft : c.wantSlotLeft - 60);
    }
  }
}

TEST_F(TimersTest, LevelStartSpendsEnergy) {
  // With limited false a level starts even without enough energy, and the cost is still taken: 2 -
  // 3 = -1. During an unlimited period nothing is taken.
  struct Case {
    const char* what;
    int energy, cost;
    bool limited, unlimited;
    bool wantStarted;
    int wantEnergy;
  } cases[] = {
      {"enough energy", 10, 3, true, false, true, 7},
      {"too little, limited", 2, 3, true, false, false, 2},
      {"too little, unlimited setting", 2, 3, false, false, true, -1},
      {"unlimited energy period", 2, 3, true, true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserData user;
    user.SetEnergy(c.energy);
    user.SetEnergyMax(10);
    // All cases use the same file, which is why the other branch below grants 0: it clears
    // whatever an earlier case left there.
    EnergyUnlimited unlimited(UnlimitedPath());
    if (c.unlimited)
      unlimited.Grant(100);
    else
      unlimited.Grant(0);
    EnergyRecovery r;
    EXPECT_EQ(r.SpendForLevelStart(user, unlimited, c.cost, c.limited), c.wantStarted);
    EXPECT_EQ(user.GetEnergy(), c.wantEnergy);
  }
  UserData full;
  full.SetEnergy(10);
  full.SetEnergyMax(10);
  // The last case left a 100 s grant in this file. The jump of the clock below ends it, so the
  // cost is taken after all and energy goes from 10 to 9.
  EnergyUnlimited none(UnlimitedPath());
  GameClock::SetNow(4102444800LL);  // beyond 32-bit seconds
  EnergyRecovery().SpendForLevelStart(full, none, 1, true);
  // The start time must come back whole, which a signed 32-bit value could not manage.
  EXPECT_EQ(PlayerSupport::ReadSetting("CURR_START_TIME", 0), 4102444800LL);
  // Nothing here saves the profile explicitly, so the 9 read back shows that spending energy saves
  // it.
  UserData saved;
  saved.Load();
  EXPECT_EQ(saved.GetEnergy(), 9);
}

TEST_F(TimersTest, StopwatchMeasuresProcessorMilliseconds) {
  // Elapsed time follows the processor clock, which is set apart from the wall clock. Construction
  // starts the measurement, and 2.0125 - 2.0 s gives 12.5 ms.
  GameClock::SetProcessorSeconds(2.0);
  ElapsedTime t;
  GameClock::SetProcessorSeconds(2.0125);
  EXPECT_NEAR(t.GetElapsed(), 12.5f, 0.01f);
  EXPECT_EQ(t.GetElapsedString(), "12.500");
  t.Start();
  EXPECT_EQ(t.GetElapsedString(), "0.000");
}

// The header's refresh pattern: every second on the scheduler, for two
// minutes of frames. The files stay as written until a point is credited.
TEST_F(TimersTest, OneSecondRefreshesOnTheSchedulerWriteOnlyOnChange) {
  UserData user;
  user.SetEnergy(5);
  user.SetEnergyMax(10);
  UserDataKv kv;
  EnergyRecovery recovery;
  recovery.SetRecoverySeconds(90);
  EnergyUnlimited unlimited(UnlimitedPath());
  // Both 1000 s periods outlast the 120 s simulated below, so neither timer may run out or change
  // its file.
  unlimited.Grant(1000);
  TimeLimiterSlotMachine slot(SlotPath());
  slot.Reset(kv, 1000);
  // The first call starts the countdown and writes the record, so it has to come before the files
  // are read as a baseline.
  recovery.Recover(user);
  const std::string recordFile = Slurp(DaEnergyRecovery::FilePath());
  const std::string unlimitedFile = Slurp(UnlimitedPath());
  const std::string slotFile = Slurp(SlotPath());

  engine::Scheduler scheduler;
  int refreshes = 0;
  std::vector<std::string> recordsSeen;
  // Its address identifies the scheduled entry; the value is not used.
  int target = 0;
  scheduler.schedule(
      [&](float) {
        ++refreshes;
        recovery.Recover(user);
        EXPECT_FALSE(unlimited.GetLeftSecondsString().empty());
        EXPECT_FALSE(slot.Update(kv));
        const std::string now = Slurp(DaEnergyRecovery::FilePath());
        // Adds an entry only when the content differs from the last one seen, so the size counts
        // the successive versions of the record.
        if (recordsSeen.empty() || recordsSeen.back() != now) recordsSeen.push_back(now);
      },
      &target, 1.0f, false, "updateRecoverEnergy");
  // 7200 frames at 60 per second make 120 s. The clock moves before the scheduler runs, so a
  // refresh in that frame already sees the new second.
  for (int frame = 1; frame <= 120 * 60; ++frame) {
    if (frame % 60 == 0) GameClock::Advance(1);
    scheduler.update(1.0f / 60.0f);
  }
  // A sixtieth is not exact in float, so the summed frame times may leave the last refresh just
  // short; hence 119 and not 120.
  EXPECT_GE(refreshes, 119);
  EXPECT_EQ(user.GetEnergy(), 6);          // one point after 90 s
  EXPECT_EQ(recordsSeen.size(), 2u);       // the start, then the credit
  EXPECT_EQ(recordsSeen.front(), recordFile);
  EXPECT_EQ(Slurp(UnlimitedPath()), unlimitedFile);
  EXPECT_EQ(Slurp(SlotPath()), slotFile);
}
