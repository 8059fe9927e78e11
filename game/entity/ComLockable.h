#pragma once
// A locker's hold on a piece: the same behaviour as ComContainable, kept as
// its own component so one entity can be a locker and a container apart.
#include "entity/ComContainable.h"

class ComLockable : public ComContainable {};
