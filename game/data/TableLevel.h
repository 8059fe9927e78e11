#pragma once
#include "data/CiLevel.h"
#include "data/ConfigTable.h"

using TableLevel = ConfigTable<CiLevel>;
