#pragma once
#include "data/CiPlayerRoleAttack.h"
#include "data/ConfigTable.h"

using TablePlayerRoleAttack = ConfigTable<CiPlayerRoleAttack>;
