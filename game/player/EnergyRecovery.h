#pragma once
// Energy comes back by itself over wall-clock time, also while the game is
// closed, one point per interval up to the profile's maximum. The countdown
// lives in "ActionPointsRecovery.txt"; the points themselves in the profile.
#include <cstdint>
#include <memory>
#include <string>

#include "common/Singleton.h"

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
