#pragma once
// A named set of string pairs, written name(key="value", ...);
#include <string>
#include <unordered_map>

struct KeyValueGroup {
  std::string Name;
  std::unordered_map<std::string, std::string> Values;

  bool Empty() const { return Name.empty() && Values.empty(); }
  // The value of key, or fallback when absent.
  std::string Get(const std::string& key, const std::string& fallback = {}) const {
    auto it = Values.find(key);
    return it == Values.end() ? fallback : it->second;
  }
  bool Has(const std::string& key) const { return Values.count(key) != 0; }
};
