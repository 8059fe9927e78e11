#pragma once
// A process-wide configuration table: a hash map from item "Id" to item,
// created empty on first use and filled once by the ConfigLoader.
//   using TableSprite = ConfigTable<CiSprite>;
//   const CiSprite* s = TableSprite::GetInstance()->Find(id);  // null if missing
#include <string>
#include <unordered_map>

#include "common/Singleton.h"

template <class Item>
class ConfigTable : public std::unordered_map<std::string, Item> {
 public:
  using ItemType = Item;

  static ConfigTable* GetInstance() { return Singleton<ConfigTable>::GetInstance(); }

  const Item* Find(const std::string& id) const {
    auto it = this->find(id);
    return it == this->end() ? nullptr : &it->second;
  }
  Item* Find(const std::string& id) {
    auto it = this->find(id);
    return it == this->end() ? nullptr : &it->second;
  }
};
