#include "player/EnergyRecovery.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "common/GameClock.h"
#include "player/DaEnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

struct EnergyRecovery::Impl {
  int recoverySeconds = 600;
  int leftSeconds = 0;
  int64_t time = 0;
  std::string leftText;
  // The countdown as last written: stopped, or the moment of the next point.
  bool savedRunning = false;
  int64_t savedDue = 0;

  int64_t Due() const { return time + leftSeconds; }
  bool ChangedSinceSave() const {
    if ((time != 0) != savedRunning) return true;
    return time != 0 && Due() != savedDue;
  }
};

EnergyRecovery::EnergyRecovery() : impl_(std::make_unique<Impl>()) {}
EnergyRecovery::~EnergyRecovery() = default;

void EnergyRecovery::Recover() { Recover(*Singleton<UserData>::GetInstance()); }

void EnergyRecovery::Recover(UserData& user) {
  Impl& m = *impl_;
  const int interval = m.recoverySeconds;
  if (interval <= 0) return;  // recovery is switched off
  const int64_t energy = user.GetEnergy();
  const int64_t max = user.GetEnergyMax();
  bool credited = false;

  if (energy >= max) {
    m.time = 0;
  } else {
    const int64_t now = GameClock::Now();
    // 0 means stopped; a negative time can only come from a damaged file.
    if (m.time <= 0) {
      m.time = now;
      m.leftSeconds = interval;
    }
    // A clock set back gives a negative span: no time passed, and the
    // seconds left never grow from it.
    const int64_t elapsed = std::max<int64_t>(0, now - m.time);
    m.time = now;
    // Left seconds beyond one interval can only come from a damaged file.
    const int64_t left = std::min<int64_t>(m.leftSeconds, interval);
    const int64_t remaining = left - elapsed;
    if (remaining >= 1) {
      m.leftSeconds = static_cast<int>(remaining);
    } else {
      const int64_t over = -remaining;
      // However long the gap (or however odd the stored time), at most a full
      // refill is credited.
      const int64_t points = over / interval + 1;
      int64_t next = energy + std::min<int64_t>(points, max - energy);
      if (next >= max) {
        next = max;
        m.time = 0;
      }
      user.SetEnergy(static_cast<int>(next));
      m.leftSeconds = static_cast<int>(interval - over % interval);
      credited = true;
    }
  }
  if (m.ChangedSinceSave()) DaEnergyRecovery::Save(*this);
  // The points are progress: they must survive a crash before the next save.
  if (credited) user.Save();
}

bool EnergyRecovery::SpendForLevelStart(int cost) {
  return SpendForLevelStart(*Singleton<UserData>::GetInstance(), *Singleton<EnergyUnlimited>::GetInstance(), cost,
                            PlayerSupport::General().ActionPointsLimit);
}

bool EnergyRecovery::SpendForLevelStart(UserData& user, EnergyUnlimited& unlimited, int cost, bool limited) {
  if (user.GetEnergy() >= user.GetEnergyMax()) PlayerSupport::StoreSetting("CURR_START_TIME", GameClock::Now());
  unlimited.Tick();
  if (unlimited.GetLeftSeconds() > 0) return true;
  const int64_t after = static_cast<int64_t>(user.GetEnergy()) - cost;
  if (limited && after < 0) return false;
  user.SetEnergy(static_cast<int>(std::max<int64_t>(after, INT_MIN)));
  user.Save();
  return true;
}

const std::string& EnergyRecovery::GetLeftString() {
  const int left = std::max(0, impl_->leftSeconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", left / 60, left % 60);
  impl_->leftText = buf;
  return impl_->leftText;
}

void EnergyRecovery::SetRecoverySeconds(int seconds) { impl_->recoverySeconds = seconds; }
int EnergyRecovery::GetRecoverySeconds() const { return impl_->recoverySeconds; }
void EnergyRecovery::SetLeftSeconds(int seconds) { impl_->leftSeconds = seconds; }
int EnergyRecovery::GetLeftSeconds() const { return impl_->leftSeconds; }
void EnergyRecovery::SetTime(int64_t time) { impl_->time = time; }
int64_t EnergyRecovery::GetTime() const { return impl_->time; }

void EnergyRecovery::MarkSaved() {
  impl_->savedRunning = impl_->time != 0;
  impl_->savedDue = impl_->Due();
}
