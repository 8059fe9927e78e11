#pragma once
#include "data/CiEffect.h"
#include "data/ConfigTable.h"

using TableEffect = ConfigTable<CiEffect>;
