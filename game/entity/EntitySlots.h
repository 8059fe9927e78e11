#pragma once
// Every seam of the entity module, each declared beside what calls it:
// - FactoryHooks: the factories' dying and impact callbacks reach the level
//   tracker. Writer: InstallOutcome (GameTracker::Install).
// - EntitySound: entities' sounds reach the game's sound player (app/Audio
//   sits beside entity, not under it). Writer: the start-up's sound step
//   (GameStartup::LoadSounds); tests plug in recorders.
#include "common/SlotState.h"
#include "entity/EntitySound.h"
#include "entity/FactoryHooks.h"

struct EntitySlots {
  static SlotList List() {
    return {
        {"entity", "entityDying", "outcome", static_cast<bool>(FactoryHooks::EntityDying())},
        {"entity", "entityImpacted", "outcome", static_cast<bool>(FactoryHooks::EntityImpacted())},
        {"entity", "enemyDying", "outcome", static_cast<bool>(FactoryHooks::EnemyDying())},
        {"entity", "soundPlayer", "startup", EntitySound::HasPlayer()},
    };
  }
};
