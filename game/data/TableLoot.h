#pragma once
#include "data/CiLoot.h"
#include "data/ConfigTable.h"

using TableLoot = ConfigTable<CiLoot>;
