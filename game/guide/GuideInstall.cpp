/*
 * Fills the guide slots of three scenes with factory functions. The switch and the level id are
 * read when a scene calls its factory, not at install time.
 */
#include "guide/GuideInstall.h"

#include "board/GameState.h"
#include "common/GuideSwitch.h"
#include "gameplay/GameplaySlots.h"
#include "growth/GrowthSlots.h"
#include "guide/LyrGameGuide.h"
#include "guide/LyrRoleGrowthGuide.h"
#include "guide/LyrWorldMapGuide.h"
#include "worldmap/WorldMapSlots.h"

void InstallGuide() {
  // The return type is spelled out because nullptr and the guide pointer would deduce different
  // types.
  GameplaySlots::Get().makeGuide = []() -> engine::Node* {
    const std::string& level = GameState::GetInstance()->Id;
    if (!GuideSwitch::IsOn() || !LyrGameGuide::HasGuide(level)) return nullptr;
    return LyrGameGuide::create(level);
  };
  WorldMapSlots::Get().makeGuide = []() -> engine::Node* {
    return GuideSwitch::IsOn() ? LyrWorldMapGuide::create() : nullptr;
  };
  GrowthSlots::Get().makeGuide = []() -> engine::Node* {
    return GuideSwitch::IsOn() ? LyrRoleGrowthGuide::create() : nullptr;
  };
}
