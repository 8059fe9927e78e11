#pragma once
#include "data/CiGeneral.h"
#include "data/ConfigTable.h"

using TableGeneral = ConfigTable<CiGeneral>;
