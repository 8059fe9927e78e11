#include "guide/GuideInstall.h"

#include "board/GameState.h"
#include "common/GuideSwitch.h"
#include "gameplay/SceneGameplay.h"
#include "growth/SceneRoleGrowth.h"
#include "guide/LyrGameGuide.h"
#include "guide/LyrRoleGrowthGuide.h"
#include "guide/LyrWorldMapGuide.h"
#include "worldmap/SceneWorldMap.h"

void GuideInstall::Install() {
  SceneGameplay::SetGuideMaker([]() -> engine::Node* {
    const std::string& level = GameState::GetInstance()->Id;
    if (!GuideSwitch::IsOn() || !LyrGameGuide::HasGuide(level)) return nullptr;
    return LyrGameGuide::create(level);
  });
  SceneWorldMap::SetGuideMaker([]() -> engine::Node* { return GuideSwitch::IsOn() ? LyrWorldMapGuide::create() : nullptr; });
  SceneRoleGrowth::SetGuideMaker(
      []() -> engine::Node* { return GuideSwitch::IsOn() ? LyrRoleGrowthGuide::create() : nullptr; });
}
