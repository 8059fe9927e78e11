#pragma once
#include "data/CiLootItem.h"
#include "data/ConfigTable.h"

using TableLootItem = ConfigTable<CiLootItem>;
