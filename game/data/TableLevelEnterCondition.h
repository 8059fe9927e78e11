#pragma once
#include "data/CiLevelEnterCondition.h"
#include "data/ConfigTable.h"

using TableLevelEnterCondition = ConfigTable<CiLevelEnterCondition>;
