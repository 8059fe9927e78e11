#pragma once
// When ads appear. Ads may show only while the policy is enabled and the
// player has reached level 7; pauses, wins and losses in later levels then
// call for a full ad every third pause in a level, every third win and every
// fourth loss (counted over the whole run of the program).
#include <functional>
#include <memory>
#include <string>

#include "common/Singleton.h"

class CtrlAd {
 public:
  // Where the policy reads the levels: the profile's current level, and the
  // level being played with its judge result (0 won, 1 lost, 2 goes on).
  struct LevelSource {
    std::function<std::string()> ProfileLevel;
    std::function<std::string()> PlayingLevel;
    std::function<int()> PlayingResult;
  };

  CtrlAd();
  ~CtrlAd();
  CtrlAd(const CtrlAd&) = delete;
  CtrlAd& operator=(const CtrlAd&) = delete;

  // Empty members fall back: the profile's current level; for the level
  // being played, what the caller passes in (the calls without arguments
  // then see no level).
  void SetLevelSource(LevelSource source);

  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  // Enabled, and the profile's current level read as a decimal is >= 7.
  bool MayShowAds() const;

  void OnLoading();
  void ShowBanner();
  void HideBanner();
  void OnEnterLevel();
  // The level windows pass the level being played and its judge result.
  void OnPause(const std::string& playingLevel);
  void OnShowUiWin(const std::string& playingLevel, int result);
  void OnShowUiFail(const std::string& playingLevel, int result);
  // The same with the level from the level source.
  void OnPause();
  void OnShowUiWin();
  void OnShowUiFail();
  void OnAppExit();
  void OnEnterWorldMap();

  const std::string& GetCountedLevel() const;
  int GetPauseCount() const;
  int GetWinsSeen() const;
  int GetLossesSeen() const;
  // Counts and flag back to their start (tests).
  void Reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
