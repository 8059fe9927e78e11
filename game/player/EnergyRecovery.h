#pragma once
// Energy comes back by itself over wall-clock time, also while the game is
// closed, one point per interval up to the profile's maximum. The countdown
// lives in "ActionPointsRecovery.txt"; the points themselves in the profile.
#include <cstdint>
#include <memory>
#include <string>

#include "common/Singleton.h"

class EnergyUnlimited;
class UserData;

class EnergyRecovery {
 public:
  EnergyRecovery();
  ~EnergyRecovery();
  EnergyRecovery(const EnergyRecovery&) = delete;
  EnergyRecovery& operator=(const EnergyRecovery&) = delete;

  // Credits the time passed since the last update. The record is written
  // when the countdown changed (not on every display refresh), and the
  // profile is saved when points were credited.
  void Recover();
  // The same against a given profile (tests, tools).
  void Recover(UserData& user);

  // A level start: costs nothing while unlimited energy lasts, else the
  // level's cost comes off the energy, which may not fall below 0 when
  // limited (the start is then refused: false). "CURR_START_TIME" (64-bit
  // seconds) is left for the host when the energy was full. The profile is
  // saved, so a crash cannot undo the cost.
  bool SpendForLevelStart(int cost);
  bool SpendForLevelStart(UserData& user, EnergyUnlimited& unlimited, int cost, bool limited);

  // "%02d:%02d" of the left seconds (minutes not wrapped: 600 gives 10:00).
  const std::string& GetLeftString();

  // 0 or less turns recovery off.
  void SetRecoverySeconds(int seconds);
  int GetRecoverySeconds() const;
  void SetLeftSeconds(int seconds);
  int GetLeftSeconds() const;
  // UNIX seconds of the last update; 0 while the countdown is stopped.
  void SetTime(int64_t time);
  int64_t GetTime() const;
  bool IsRunning() const { return GetTime() != 0; }

  // Marks the current state as the one on disk (after a load or a save).
  void MarkSaved();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
