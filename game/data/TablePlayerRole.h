#pragma once
#include "data/CiPlayerRole.h"
#include "data/ConfigTable.h"

using TablePlayerRole = ConfigTable<CiPlayerRole>;
