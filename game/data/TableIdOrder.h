#pragma once
// Ids are texts even where they hold numbers ("2" < "10" must hold). Ids that
// are whole decimal numbers sort by value and come first; other ids follow
// in byte order. Used wherever rows are walked "in id order".
#include <algorithm>
#include <string>
#include <vector>

namespace TableIdOrder {

// True when id is a non-empty run of decimal digits; value gets it, capped.
inline bool NumericId(const std::string& id, unsigned long long& value) {
  if (id.empty() || id.size() > 18) return false;
  value = 0;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

inline bool Less(const std::string& a, const std::string& b) {
  unsigned long long va = 0, vb = 0;
  bool na = NumericId(a, va), nb = NumericId(b, vb);
  if (na != nb) return na;
  if (na && va != vb) return va < vb;
  return a < b;
}

// The items of a table, as pointers, in id order.
template <class Table>
std::vector<const typename Table::ItemType*> Sorted(const Table& table) {
  std::vector<const typename Table::ItemType*> items;
  items.reserve(table.size());
  for (auto& [id, item] : table) items.push_back(&item);
  std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return Less(a->Id, b->Id); });
  return items;
}

}  // namespace TableIdOrder
