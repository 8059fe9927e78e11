#pragma once
#include "data/CiAudioEvent.h"
#include "data/ConfigTable.h"

using TableAudioEvent = ConfigTable<CiAudioEvent>;
