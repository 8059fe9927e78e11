#pragma once
// Reserved for turning characters to face their target; carries nothing yet.
#include "entity/Entity.h"

class ComVeer : public Component {};
