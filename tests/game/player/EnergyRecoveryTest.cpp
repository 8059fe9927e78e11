/*
 * Checks how energy points come back with real time, also while the game is closed. The state is a
 * countdown in seconds plus the time at which it was right; Recover compares that time with
 * GameClock, credits the points due up to the user's maximum, and restarts or stops the countdown.
 * The tests move the clock by hand instead of waiting. They also watch the two files involved, the
 * countdown record and the user's profile, since it matters when each is written and when it is
 * left alone.
 */
#include "player/EnergyRecovery.h"

#include <climits>

#include "PlayerTestSupport.h"
#include "player/DaEnergyRecovery.h"
#include "player/DaUserData.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

using namespace playertest;

namespace {

class EnergyRecoveryTest : public PlayerDirTest {
 protected:
  // Sets a countdown with ten-minute intervals that had the given seconds left at the given time,
  // and stores it as a closed game would have. The assertion inside ends only this helper, not the
  // calling test.
  void Running(EnergyRecovery& r, int left, int64_t time) {
    r.SetRecoverySeconds(600);
    r.SetLeftSeconds(left);
    r.SetTime(time);
    ASSERT_TRUE(DaEnergyRecovery::Save(r));
  }
  UserData user;
};

}  // namespace

// First row: 1350 s pass with 100 s left. The countdown runs out after 100 s for one point, and
// 1250 s hold two more intervals, so 5 becomes 8. The 50 s over are taken off the next interval,
// leaving 550. At exactly 100 s the point is given and a full 600 starts; at 99 s one second
// remains.
TEST_F(EnergyRecoveryTest, CreditsTimePassedWhileClosed) {
  struct Case {
    int energy, max, left;
    int64_t closed;
    int wantEnergy, wantLeft;
    bool wantRunning;
  } cases[] = {
      {5, 10, 100, 1350, 8, 550, true},   // 1250 s over: 2 whole intervals plus the one that ran out
      {7, 10, 100, 1350, 10, 550, false}, // filled up: the countdown stops
      {5, 10, 100, 99, 5, 1, true},
      {5, 10, 100, 100, 6, 600, true},
      {5, 10, 100, 0, 5, 100, true},
  };
  for (const auto& c : cases) {
    user.SetEnergy(c.energy);
    user.SetEnergyMax(c.max);
    EnergyRecovery r;
    Running(r, c.left, kNoon);
    GameClock::SetNow(kNoon + c.closed);
    r.Recover(user);
    EXPECT_EQ(user.GetEnergy(), c.wantEnergy) << c.energy << " after " << c.closed;
    EXPECT_EQ(r.IsRunning(), c.wantRunning) << c.energy << " after " << c.closed;
    // A stopped countdown has no meaningful time left, so it is not compared.
    if (c.wantRunning) {
      EXPECT_EQ(r.GetLeftSeconds(), c.wantLeft) << c.energy << " after " << c.closed;
    }
    // Sets the clock back, as the next row starts its countdown at noon again.
    GameClock::SetNow(kNoon);
  }
}

// Someone with full energy has nothing to wait for, so neither a countdown nor a file may appear.
// Dropping to 9 starts a whole interval from now; time spent at full energy is not credited.
TEST_F(EnergyRecoveryTest, FullEnergyWritesNothingAndALevelStartStartsAFreshCountdown) {
  user.SetEnergy(10);
  user.SetEnergyMax(10);
  EnergyRecovery r;
  r.Recover(user);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_FALSE(fs::exists(DaEnergyRecovery::FilePath()));
  user.SetEnergy(9);  // a level start
  r.Recover(user);
  EXPECT_TRUE(r.IsRunning());
  EXPECT_EQ(r.GetLeftSeconds(), 600);
  EXPECT_EQ(r.GetLeftString(), "10:00");
  // Pins the exact text, including the six decimals of the time, so that a change of the stored
  // format is noticed.
  EXPECT_EQ(Slurp(DaEnergyRecovery::FilePath()),
            "<Root>\n    <ActionPointsRecovery LeftSeconds=\"600\" Time=\"1766491200.000000\"/>\n</Root>\n");
}

// The header refreshes every second; the file only changes with the countdown.
TEST_F(EnergyRecoveryTest, DisplayRefreshesDoNotRewriteTheRecord) {
  user.SetEnergy(5);
  user.SetEnergyMax(10);
  EnergyRecovery r;
  r.SetRecoverySeconds(600);
  r.Recover(user);
  const std::string first = Slurp(DaEnergyRecovery::FilePath());
  // Five seconds of refreshes bring the shown time to 595 while the record stays the same: the
  // time left follows from the stored start. No point was earned, so the profile is not written
  // either.
  for (int i = 0; i < 5; ++i) {
    GameClock::Advance(1);
    r.Recover(user);
  }
  EXPECT_EQ(r.GetLeftSeconds(), 595);
  EXPECT_EQ(Slurp(DaEnergyRecovery::FilePath()), first);
  EXPECT_FALSE(fs::exists(DaUserData::FilePath()));
  // Runs the countdown to exactly zero. A point falls due and a new interval starts, and only now
  // does the record change.
  GameClock::Advance(595);
  r.Recover(user);
  EXPECT_NE(Slurp(DaEnergyRecovery::FilePath()), first);
}

// A point credited only in memory is lost by a crash before the next save.
TEST_F(EnergyRecoveryTest, CreditedPointsAreSavedInTheProfile) {
  user.SetEnergy(5);
  user.SetEnergyMax(10);
  EnergyRecovery r;
  Running(r, 100, kNoon);
  GameClock::SetNow(kNoon + 1350);
  r.Recover(user);
  // A second object that knows nothing but the file. Nothing here saves the user, so the 8 can
  // only be there if Recover stored it.
  UserData reloaded;
  reloaded.Load();
  EXPECT_EQ(reloaded.GetEnergy(), 8);
}

// The elapsed time is divided into intervals, so zero or a negative length must be caught first.
// The stored time lies 100000 s back, which would fill the energy if any interval were assumed.
TEST_F(EnergyRecoveryTest, NoIntervalMeansNoRecovery) {
  for (int interval : {0, -1, INT_MIN}) {
    user.SetEnergy(5);
    user.SetEnergyMax(10);
    EnergyRecovery r;
    r.SetRecoverySeconds(interval);
    r.SetTime(kNoon - 100000);
    r.Recover(user);
    EXPECT_EQ(user.GetEnergy(), 5) << interval;
    EXPECT_EQ(r.GetLeftString(), "00:00") << interval;
  }
}

// Minutes run past 59 because there is no hour field: 3725 s are 62 minutes and 5 seconds.
// Negative values show as zero.
TEST_F(EnergyRecoveryTest, LeftStringDoesNotWrapMinutes) {
  struct Case {
    int left;
    const char* want;
  } cases[] = {{600, "10:00"}, {59, "00:59"}, {3725, "62:05"}, {0, "00:00"}, {-5, "00:00"}};
  for (const auto& c : cases) {
    EnergyRecovery r;
    r.SetLeftSeconds(c.left);
    EXPECT_EQ(r.GetLeftString(), c.want) << c.left;
  }
}

// Whatever the stored countdown says, at most a full refill is credited and
// nothing overflows.
TEST_F(EnergyRecoveryTest, OddStoredValuesGrantAtMostAFullRefill) {
  struct Case {
    const char* what;
    int energy, max, left;
    int64_t time;
    int wantEnergy;
  } cases[] = {
      {"time 0 restarts the countdown", 5, 10, 100, 0, 5},
      {"negative time restarts it", 5, 10, 100, -5000000000LL, 5},
      {"time long ago", 5, 10, 100, 1, 10},
      {"left far negative", 5, 10, INT_MIN, kNoon, 10},
      {"left beyond one interval", 5, 10, INT_MAX, kNoon - 600, 6},
      {"maximum near INT_MAX", INT_MAX - 2, INT_MAX, 100, 1, INT_MAX},
      {"energy below zero", -5, 10, 100, 1, 10},
  };
  // A time of 1 makes millions of intervals due, yet only the missing points are given: two near
  // INT_MAX, fifteen from -5 to 10. A time left of INT_MAX counts as one interval at most, so 600
  // s earn one point and 5 becomes 6.
  for (const auto& c : cases) {
    user.SetEnergy(c.energy);
    user.SetEnergyMax(c.max);
    EnergyRecovery r;
    r.SetRecoverySeconds(600);
    r.SetLeftSeconds(c.left);
    r.SetTime(c.time);
    r.Recover(user);
    EXPECT_EQ(user.GetEnergy(), c.wantEnergy) << c.what;
  }
}

TEST_F(EnergyRecoveryTest, RecordFileRoundTripWithSixtyFourBitTimes) {
  EnergyRecovery r;
  r.SetLeftSeconds(321);
  // About 7.26 billion, too large even for an unsigned 32-bit number, so any narrowing on the way
  // to the file or back would show. The LL suffixes keep the multiplication itself in 64 bits.
  r.SetTime(4102444800LL + 86400LL * 365 * 100);  // far beyond 2038
  ASSERT_TRUE(DaEnergyRecovery::Save(r));
  EnergyRecovery back;
  ASSERT_TRUE(DaEnergyRecovery::Load(back));
  EXPECT_EQ(back.GetLeftSeconds(), 321);
  EXPECT_EQ(back.GetTime(), r.GetTime());
}

TEST_F(EnergyRecoveryTest, RecordReadsContainersAndLegacyDecimals) {
  Spit(DaEnergyRecovery::FilePath(),
       PlayerSupport::SealContainer("<Root><ActionPointsRecovery LeftSeconds=\"42\" Time=\"1766491200.750000\"/></Root>",
                                    DaEnergyRecovery::GetKey()));
  EnergyRecovery r;
  ASSERT_TRUE(DaEnergyRecovery::Load(r));
  EXPECT_EQ(r.GetLeftSeconds(), 42);
  // The fraction .75 is cut off, not rounded; rounding would land one second later.
  EXPECT_EQ(r.GetTime(), kNoon);
  // Missing attributes keep their values.
  Spit(DaEnergyRecovery::FilePath(), "<Root><ActionPointsRecovery/></Root>");
  // Loads into the same object on purpose, since a fresh one would have no 42 to keep. This record
  // is plain XML while the one before was a sealed container, so Load has to take both.
  ASSERT_TRUE(DaEnergyRecovery::Load(r));
  EXPECT_EQ(r.GetLeftSeconds(), 42);
}
