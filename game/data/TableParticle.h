#pragma once
#include "data/CiParticle.h"
#include "data/ConfigTable.h"

using TableParticle = ConfigTable<CiParticle>;
