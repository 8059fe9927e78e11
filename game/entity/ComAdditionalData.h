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
};
