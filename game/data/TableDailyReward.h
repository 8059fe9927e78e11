#pragma once
#include "data/CiDailyReward.h"
#include "data/ConfigTable.h"

using TableDailyReward = ConfigTable<CiDailyReward>;
