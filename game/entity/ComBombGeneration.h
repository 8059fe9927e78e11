#pragma once
// Marks entities that bomb generation may act on; no data of its own yet.
#include "entity/Entity.h"

class ComBombGeneration : public Component {};
