#pragma once
// Reserved for a drop shadow under characters; carries nothing yet.
#include "entity/Entity.h"

class ComShadow : public Component {};
