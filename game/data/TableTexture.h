#pragma once
#include "data/CiTexture.h"
#include "data/ConfigTable.h"

using TableTexture = ConfigTable<CiTexture>;
