/*
 * Shows and hides the indicator entities of the board cells in an explosion's scope. Show works on
 * the cells last given to SetScope, starting each indicator's prompt animation and a fade to full
 * opacity, while Hide works on the board itself.
 */
#include "gameplay/ExplosionScopeShow.h"

#include "board/ExplosionScope.h"
#include "entity/MapData.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"

void ExplosionScopeShow::Show() {
  MapData* map = MapData::GetInstance();
  for (const engine::Vec2& c : cells_) {
    // A negative coordinate counts as no cell and is skipped without asking the map.
    MapCell* cell = c.x >= 0.f && c.y >= 0.f ? map->GetCell(c.x, c.y) : nullptr;
    if (cell == nullptr || cell->indicator == nullptr) continue;
    Entity* indicator = cell->indicator;
    indicator->setVisible(true);
    auto* armature = indicator->FindComponent<ComArmature>();
    if (armature == nullptr) continue;
    engine::Armature* main = armature->GetArmatureMain();
    if (main != nullptr && main->getAnimation() != nullptr) main->getAnimation()->resume();
    armature->Play("Prompt", ComArmature::kLoopDefault, true);
    if (main == nullptr) continue;
    // Stops the fade of an earlier Show, so repeated calls do not leave several fades running on
    // one armature.
    main->stopActionByTag(kFadeTag);
    engine::Action* fade = engine::Sequence::create(engine::Show::create(), engine::FadeTo::create(0.2f, 255));
    fade->setTag(kFadeTag);
    main->runAction(fade);
  }
}

void ExplosionScopeShow::Hide() {
  MapData* map = MapData::GetInstance();
  // Sweeps the rows instead of cells_, so indicators lit for an earlier scope are hidden even
  // after SetScope has replaced the list.
  for (int y = ExplosionScope::kFirstExplodingRow; y < map->GetHeight(); ++y) {
    for (int x = 0; x < map->GetWidth(); ++x) {
      Entity* indicator = map->GetCell(x, y)->indicator;
      if (indicator == nullptr || !indicator->isVisible()) continue;
      indicator->setVisible(false);
      auto* armature = indicator->FindComponent<ComArmature>();
      engine::Armature* main = armature != nullptr ? armature->GetArmatureMain() : nullptr;
      if (main != nullptr && main->getAnimation() != nullptr) main->getAnimation()->stop();
    }
  }
}
