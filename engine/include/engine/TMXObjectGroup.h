#pragma once
// TMXObjectGroup lives with the map node.
#include "engine/TMXTiledMap.h"
