/*
 * Animates a window's panel by scale and its mask by opacity, tagging each action so that a later
 * pop can find and stop it.
 */
#include "app/PopupHelper.h"

#include "engine/Action.h"
#include "engine/Node.h"

namespace {
// Clears both tags, because one node may have served as panel and mask at once. A pop-down stopped
// here never reaches its CallFunc, so its callback is dropped.
void StopPops(engine::Node* node) {
  node->stopActionByTag(PopupHelper::kPanelTag);
  node->stopActionByTag(PopupHelper::kMaskTag);
}
}  // namespace

void PopupHelper::Popup(engine::Node* mask, engine::Node* panel) {
  if (panel) {
    StopPops(panel);
    panel->setVisible(true);
    panel->setScale(0.6f);
    auto* grow = engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f));
    grow->setTag(kPanelTag);
    panel->runAction(grow);
  }
  if (mask) {
    // When both are one node, a second stop here would kill the grow action started just above.
    if (mask != panel) StopPops(mask);
    mask->setOpacity(0);
    auto* fade = engine::FadeTo::create(0.4f, 255);
    fade->setTag(kMaskTag);
    mask->runAction(fade);
  }
}

void PopupHelper::Popdown(engine::Node* mask, engine::Node* panel, std::function<void()> callback) {
  if (!mask && !panel) {
    if (callback) callback();
    return;
  }
  if (mask) {
    StopPops(mask);
    engine::FiniteTimeAction* fade = engine::FadeTo::create(0.4f, 0);
    if (!panel)
      fade = engine::Sequence::create(fade, engine::CallFunc::create([callback] {
                                        if (callback) callback();
                                      }));
    fade->setTag(kMaskTag);
    mask->runAction(fade);
  }
  // With a panel the callback hangs on this 0.3 s sequence alone, so it runs 0.1 s before a mask's
  // 0.4 s fade is done.
  if (panel) {
    if (panel != mask) StopPops(panel);
    auto* shrink = engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 0.6f),
                                            engine::CallFunc::create([callback] {
                                              if (callback) callback();
                                            }));
    shrink->setTag(kPanelTag);
    panel->runAction(shrink);
  }
}
