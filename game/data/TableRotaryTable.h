#pragma once
#include "data/CiRotaryTable.h"
#include "data/ConfigTable.h"

class TableRotaryTable : public ConfigTable<CiRotaryTable> {
 public:
  static TableRotaryTable* GetInstance() { return Singleton<TableRotaryTable>::GetInstance(); }

  // The prize won at a final rotation: the first row in id order whose range
  // [Degree1, Degree2] holds it (overlapping ranges therefore resolve the
  // same way on every run, whatever the hash order). Null when none does.
  const CiRotaryTable* FindByDegree(float degree) const;
};
