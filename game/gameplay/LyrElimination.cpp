/*
 * Registers the layer as the global instance while it lives, and fades its mask in and out. Both
 * fades carry the same tag, so each can stop an earlier one.
 */
#include "gameplay/LyrElimination.h"

#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"

LyrElimination::LyrElimination() { InstanceGlobalAccess<LyrElimination>::SetInstance(this); }
LyrElimination::~LyrElimination() { InstanceGlobalAccess<LyrElimination>::ClearInstance(this); }

LyrElimination* LyrElimination::create() { return engine::create<LyrElimination>(); }

void LyrElimination::ShowMask() {
  engine::Node* mask = GetMask();
  if (mask == nullptr || mask->isVisible()) return;
  // Made clear before it becomes visible, so the old opacity never flashes up.
  mask->setOpacity(0);
  mask->stopActionByTag(kMaskActionTag);
  mask->setVisible(true);
  auto* fade = engine::FadeTo::create(kMaskFadeSeconds, 255);
  fade->setTag(kMaskActionTag);
  mask->runAction(fade);
}

void LyrElimination::HideMask() {
  engine::Node* mask = GetMask();
  if (mask == nullptr || !mask->isVisible()) return;
  mask->stopActionByTag(kMaskActionTag);
  // Hide comes last, because ShowMask acts only on an invisible mask.
  auto* fade = engine::Sequence::create(engine::FadeTo::create(kMaskFadeSeconds, 0), engine::Hide::create());
  fade->setTag(kMaskActionTag);
  mask->runAction(fade);
}
