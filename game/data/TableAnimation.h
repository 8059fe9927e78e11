#pragma once
#include "data/CiAnimation.h"
#include "data/ConfigTable.h"

using TableAnimation = ConfigTable<CiAnimation>;
