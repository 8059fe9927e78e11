#pragma once
// TMXLayer lives with the map node.
#include "engine/TMXTiledMap.h"
