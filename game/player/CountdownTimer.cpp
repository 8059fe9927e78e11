/*
 * Keeps a countdown as the seconds left and the time at which that number held. Tick moves both to
 * the present, and Load and Save exchange them with a small text file. Their sum is the due time,
 * which ticking leaves unchanged while the countdown runs, so SaveIfChanged can skip the writing.
 */
#include "player/CountdownTimer.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "common/GameClock.h"
#include "player/DaEnergyRecovery.h"
#include "player/DataAccess.h"
#include "player/SaveTextHelper.h"

CountdownTimer::CountdownTimer(std::string path, int leftSeconds, int64_t time)
    : leftSeconds_(leftSeconds), time_(time), path_(std::move(path)) {}

std::string CountdownTimer::GetPath() const {
  // An empty path means no file, and an absolute one is used as it stands.
  if (path_.empty() || path_[0] == '/') return path_;
  return DataAccess::GetDataDirPath() + path_;
}

// With 100 s left at time 1000, a tick at 1030 leaves 70 s at time 1030.
void CountdownTimer::Tick() {
  const int64_t now = GameClock::Now();
  // With `holdsBack_` set, a clock behind `time_` changes nothing. Otherwise `time_` moves back to
  // now and the seconds left stay.
  if (holdsBack_ && now < time_) return;
  // A negative span (clock set back) counts as no time at all.
  int64_t elapsed = 0;
  // A span too large for 64 bits counts as the longest possible one, which runs the countdown out.
  if (time_ < now && __builtin_sub_overflow(now, time_, &elapsed)) elapsed = INT64_MAX;
  time_ = now;
  // Once run out, a countdown stays run out: nothing brings it back.
  const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(leftSeconds_) - elapsed);
  leftSeconds_ = static_cast<int>(left);
}

std::string CountdownTimer::ToText(int leftSeconds, int64_t time) {
  return "LeftSeconds=" + std::to_string(leftSeconds) + "\r\n" + "Time=" + SaveTextHelper::FormatSeconds(time) + "\r\n";
}

// The outputs are written only after both values have parsed, so a failure leaves them untouched.
bool CountdownTimer::FromText(const std::string& text, int& leftSeconds, int64_t& time) {
  if (!SaveTextHelper::IsPlainText(text)) return false;
  std::map<std::string, std::string> pairs;
  SaveTextHelper::ReadPairs(text, pairs);
  auto left = pairs.find("LeftSeconds");
  auto when = pairs.find("Time");
  // One key may be missing (its value is kept); a file with neither is not
  // a countdown, and a number that does not read is garbage.
  if (left == pairs.end() && when == pairs.end()) return false;
  int64_t l = 0, t = 0;
  if (left != pairs.end() && !SaveTextHelper::ParseInt64(left->second, l)) return false;
  if (when != pairs.end() && !SaveTextHelper::ParseSeconds(when->second, t)) return false;
  if (left != pairs.end()) leftSeconds = static_cast<int>(SaveTextHelper::ClampToInt(l));
  if (when != pairs.end()) time = t;
  return true;
}

bool CountdownTimer::IsCountdownText(const std::string& text) {
  int l = 0;
  int64_t t = 0;
  return FromText(text, l, t);
}

SaveFormat CountdownTimer::Format() {
  return SaveFormat{DaEnergyRecovery::GetKey(), &CountdownTimer::IsCountdownText, false};
}

bool CountdownTimer::Load() {
  if (path_.empty()) return true;
  SaveFile::Loaded loaded = SaveFile::Load(GetPath(), Format());
  // With nothing to load, a missing file counts as success and a damaged one as failure.
  if (loaded.source == SaveFile::Source::None) return loaded.mainStatus != SaveFile::Status::Damaged;
  // Starts from the current values, so a key absent from the file keeps its own.
  int l = leftSeconds_;
  int64_t t = time_;
  if (!FromText(loaded.text, l, t)) return false;
  leftSeconds_ = l;
  time_ = t;
  MarkSaved();
  return true;
}

bool CountdownTimer::Save() {
  if (path_.empty()) return true;
  if (!SaveFile::Save(GetPath(), ToText(leftSeconds_, time_), Format())) return false;
  MarkSaved();
  return true;
}

bool CountdownTimer::SaveIfChanged() { return ChangedSinceSave() ? Save() : true; }

bool CountdownTimer::ChangedSinceSave() const {
  if (!everSaved_) return true;
  const bool active = leftSeconds_ > 0;
  if (active != savedActive_) return true;
  // 1000 + 100 and 1030 + 70 both give 1100, so plain ticking is no change. Once run out, the due
  // time no longer matters.
  return active && time_ + leftSeconds_ != savedDue_;
}

void CountdownTimer::MarkSaved() {
  everSaved_ = true;
  savedActive_ = leftSeconds_ > 0;
  savedDue_ = time_ + leftSeconds_;
}
