/*
 * Decides at game events whether Ad is asked for a banner or a full ad. Pauses, wins and losses
 * pass MayShowAds before they advance a counter in Impl, so nothing is counted while ads are off
 * or the profile level is below 7. The level and result come from the caller or, in the versions
 * without arguments, from the LevelSource.
 */
#include "services/CtrlAd.h"

#include <cerrno>
#include <cstdlib>

#include "player/UserData.h"
#include "services/Ad.h"

namespace {
// The first levels teach the game; they never count towards ads.
bool IsTeachingLevel(const std::string& id) {
  // Looks at a single character: "7" is a teaching level, "10" is not.
  return id.size() == 1 && id[0] >= '1' && id[0] <= '7';
}

// Leading decimal digits as strtol reads them; 0 when there are none.
long DecimalOf(const std::string& text) {
  // strtol reports overflow through errno, so it is cleared first; a number too large for long
  // then counts as 0 and fails the level test.
  errno = 0;
  long v = std::strtol(text.c_str(), nullptr, 10);
  return errno == ERANGE ? 0 : v;
}
}  // namespace

struct CtrlAd::Impl {
  LevelSource source;
  std::string countedLevel;
  int pauseCount = 0;
  bool enabled = false;
  int winsSeen = 0;
  int lossesSeen = 0;

  std::string ProfileLevel() const {
    return source.ProfileLevel ? source.ProfileLevel() : Singleton<UserData>::GetInstance()->GetCurrentLevel();
  }
  std::string PlayingLevel() const { return source.PlayingLevel ? source.PlayingLevel() : std::string(); }
  // 2: the level goes on.
  int PlayingResult() const { return source.PlayingResult ? source.PlayingResult() : 2; }
};

CtrlAd::CtrlAd() : impl_(std::make_unique<Impl>()) {}
CtrlAd::~CtrlAd() = default;

void CtrlAd::SetLevelSource(LevelSource source) { impl_->source = std::move(source); }
void CtrlAd::SetEnabled(bool enabled) { impl_->enabled = enabled; }
bool CtrlAd::IsEnabled() const { return impl_->enabled; }

bool CtrlAd::MayShowAds() const { return impl_->enabled && DecimalOf(impl_->ProfileLevel()) >= 7; }

void CtrlAd::OnLoading() {
  if (impl_->enabled) Ad::ShowFullScreen();
}

void CtrlAd::ShowBanner() {
  if (MayShowAds()) Ad::ShowBanner();
}

void CtrlAd::HideBanner() {
  if (MayShowAds()) Ad::HideBanner();
}

void CtrlAd::OnEnterLevel() {
  impl_->countedLevel.clear();
  impl_->pauseCount = 0;
}

void CtrlAd::OnPause() { OnPause(impl_->PlayingLevel()); }
// Without a PlayingResult source the result is 2, which neither handler counts.
void CtrlAd::OnShowUiWin() { OnShowUiWin(impl_->PlayingLevel(), impl_->PlayingResult()); }
void CtrlAd::OnShowUiFail() { OnShowUiFail(impl_->PlayingLevel(), impl_->PlayingResult()); }

void CtrlAd::OnPause(const std::string& level) {
  if (!MayShowAds()) return;
  if (level != impl_->countedLevel) {
    impl_->countedLevel = level;
    impl_->pauseCount = 0;
  }
  // The count is not reset after an ad: pauses 1 and 2 in a level show the banner, pause 3 and
  // each later one a full ad, until the level changes or OnEnterLevel clears it.
  if (++impl_->pauseCount > 2) Ad::ShowAd();
  else ShowBanner();
}

void CtrlAd::OnShowUiWin(const std::string& level, int result) {
  if (!MayShowAds()) return;
  if (IsTeachingLevel(level) || result != 0) return;
  // Counted across levels: wins 3, 6 and 9 call for an ad.
  if (++impl_->winsSeen % 3 == 0) Ad::ShowAd();
}

void CtrlAd::OnShowUiFail(const std::string& level, int result) {
  if (!MayShowAds()) return;
  if (IsTeachingLevel(level) || result != 1) return;
  if (++impl_->lossesSeen % 4 == 0) Ad::ShowAd();
}

void CtrlAd::OnAppExit() { Ad::OnAppExit(); }
void CtrlAd::OnEnterWorldMap() {}

const std::string& CtrlAd::GetCountedLevel() const { return impl_->countedLevel; }
int CtrlAd::GetPauseCount() const { return impl_->pauseCount; }
int CtrlAd::GetWinsSeen() const { return impl_->winsSeen; }
int CtrlAd::GetLossesSeen() const { return impl_->lossesSeen; }

void CtrlAd::Reset() {
  // Assigning a new Impl would also empty the source, so it is moved out and put back.
  LevelSource source = std::move(impl_->source);
  *impl_ = Impl{};
  impl_->source = std::move(source);
}
