#pragma once
#include "data/CiArmatureLoadInfo.h"
#include "data/ConfigTable.h"

using TableArmatureLoadInfo = ConfigTable<CiArmatureLoadInfo>;
