#pragma once
#include "data/CiEntity.h"
#include "data/ConfigTable.h"

using TableEntity = ConfigTable<CiEntity>;
