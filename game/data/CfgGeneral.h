#pragma once
// The live global settings: a copy of the General table's row "1", taken by
// the ConfigLoader right after that table is read. Reached through
// Singleton<CfgGeneral>::GetInstance(); the debug console flips a few flags.
#include "data/CiGeneral.h"

struct CfgGeneral : CiGeneral {
  CfgGeneral& operator=(const CiGeneral& row) {
    static_cast<CiGeneral&>(*this) = row;
    return *this;
  }
};
