#include "board/EnemyCombatSetup.h"

#include "entity/Entity.h"

void EnemyCombatSetup::SetRoleGrade(Entity*, int) {}
void EnemyCombatSetup::Apply(Entity*, const Properties&) {}
