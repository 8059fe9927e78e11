#pragma once
#include "data/CiEnemy.h"
#include "data/ConfigTable.h"

using TableEnemy = ConfigTable<CiEnemy>;
