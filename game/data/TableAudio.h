#pragma once
#include "data/CiAudio.h"
#include "data/ConfigTable.h"

using TableAudio = ConfigTable<CiAudio>;
