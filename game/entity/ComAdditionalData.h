#pragma once
// An open property bag: texts and numbers by key ("Color", "IsBomb",
// "Skill", "ActionRoundCurrent", ...).
#include <string>
#include <unordered_map>

#include "entity/Entity.h"

class ComAdditionalData : public Component {
 public:
  std::unordered_map<std::string, std::string> texts;
  std::unordered_map<std::string, int> numbers;

  // "" / 0 for a missing key.
  std::string GetText(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
  }
  int GetNumber(const std::string& key) const {
    auto it = numbers.find(key);
    return it == numbers.end() ? 0 : it->second;
  }

  // The bag as its factory filled it, so a pooled entity given out again
  // starts from that instead of what its last use left (countdowns, counts).
  void KeepAsMade() {
    madeTexts_ = texts;
    madeNumbers_ = numbers;
    kept_ = true;
  }
  // As above, with `blank` kept as "": for a key every restore blanks right
  // after going back, so an untouched bag compares equal and is not copied.
  void KeepAsMade(const std::string& blank) {
    KeepAsMade();
    madeTexts_[blank].clear();
  }
  void BackToAsMade() {
    if (!kept_) return;
    if (texts != madeTexts_) texts = madeTexts_;
    if (numbers != madeNumbers_) numbers = madeNumbers_;
  }

 private:
  std::unordered_map<std::string, std::string> madeTexts_;
  std::unordered_map<std::string, int> madeNumbers_;
  bool kept_ = false;
};
