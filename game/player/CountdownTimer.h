#pragma once
// A wall-clock countdown kept in a small "key=value" file:
// "LeftSeconds=<n>\r\nTime=<unix seconds>.000000\r\n". The countdown runs on
// while the game is closed; a clock set back never adds time to it.
#include <cstdint>
#include <string>

#include "player/SaveFile.h"

class CountdownTimer {
 public:
  // path: the file; empty means the timer is never written. A bare file name
  // is looked up in the data directory when used, so a timer made before the
  // writable path is set still finds its file.
  CountdownTimer(std::string path, int leftSeconds, int64_t time);
  virtual ~CountdownTimer() = default;

  // Brings the countdown up to now (not saved): the seconds passed since the
  // last update come off the left seconds, which stop at 0.
  void Tick();
  // A clock set back: by default the countdown goes on from the new time.
  // A holding countdown (a cool-down) keeps the latest moment it has seen
  // and only runs again once the clock has passed it, so turning the clock
  // forward and back again cannot run it down twice.
  void SetHoldsWhenClockGoesBack(bool hold) { holdsBack_ = hold; }
  bool HoldsWhenClockGoesBack() const { return holdsBack_; }

  // False when the file and its backup are damaged (the timer is kept).
  bool Load();
  // Writes the file (when the path is set). False when it cannot be written.
  bool Save();
  // Writes the file only when the countdown's end moved since the last write,
  // so a display refreshing every second does not rewrite it.
  bool SaveIfChanged();

  int GetLeftSeconds() const { return leftSeconds_; }
  void SetLeftSeconds(int seconds) { leftSeconds_ = seconds; }
  int64_t GetTime() const { return time_; }
  void SetTime(int64_t time) { time_ = time; }
  std::string GetPath() const;

  static std::string ToText(int leftSeconds, int64_t time);
  // Reads what the text holds; false when it is not a whole countdown file.
  static bool FromText(const std::string& text, int& leftSeconds, int64_t& time);
  static bool IsCountdownText(const std::string& text);
  static SaveFormat Format();

 private:
  bool ChangedSinceSave() const;
  void MarkSaved();

  int leftSeconds_;
  int64_t time_;
  std::string path_;
  bool holdsBack_ = false;
  bool savedActive_ = false;
  int64_t savedDue_ = 0;
  bool everSaved_ = false;
};
