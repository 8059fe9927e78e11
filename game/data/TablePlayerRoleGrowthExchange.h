#pragma once
#include <vector>

#include "data/CiPlayerRoleGrowthExchange.h"
#include "data/ConfigTable.h"

class TablePlayerRoleGrowthExchange : public ConfigTable<CiPlayerRoleGrowthExchange> {
 public:
  static TablePlayerRoleGrowthExchange* GetInstance() {
    return Singleton<TablePlayerRoleGrowthExchange>::GetInstance();
  }

  // The rows in ascending numeric id order, the order prices are looked up in.
  std::vector<const CiPlayerRoleGrowthExchange*> SortedRows() const;
};
