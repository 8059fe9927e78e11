#pragma once
#include "data/CiBullet.h"
#include "data/ConfigTable.h"

using TableBullet = ConfigTable<CiBullet>;
