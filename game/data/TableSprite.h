#pragma once
#include "data/CiSprite.h"
#include "data/ConfigTable.h"

using TableSprite = ConfigTable<CiSprite>;
