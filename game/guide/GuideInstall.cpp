#include "guide/GuideInstall.h"

#include "board/GameState.h"
#include "common/GuideSwitch.h"
#include "gameplay/SceneGameplay.h"
#include "guide/LyrGameGuide.h"

void GuideInstall::Install() {
  SceneGameplay::SetGuideMaker([]() -> engine::Node* {
    const std::string& level = GameState::GetInstance()->Id;
    if (!GuideSwitch::IsOn() || !LyrGameGuide::HasGuide(level)) return nullptr;
    return LyrGameGuide::create(level);
  });
}
