/*
 * Runs a short shake action on the live stage for level 2; any other level does nothing.
 */
#include "combat/ShakeStage.h"

#include "app/Shake.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"

void ShakeStage(int level) {
  if (level != 2) return;
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return;
  if (Shake* shake = Shake::create(0.3f, 20.f)) stage->runAction(shake);
}
