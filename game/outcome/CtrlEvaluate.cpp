/*
 * Praises an elimination according to configured ranges. The items are parsed once in init and may
 * be replaced through SetItems. The caller sets the eliminated total and then calls Evaluate,
 * which matches it against the items and launches a clip and a sound for those that fit.
 */
#include "outcome/CtrlEvaluate.h"

#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/Convert.h"
#include "data/KeyValueGroupParser.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/Scene.h"
#include "entity/EffectHelper.h"
#include "entity/EntitySound.h"
#include "entity/NodeTimeline.h"
#include "gameplay/GameplaySlots.h"
#include "outcome/GameDataPass.h"

CtrlEvaluate* CtrlEvaluate::create() { return engine::create<CtrlEvaluate>(); }

// The configuration text is read here and not again, so a later change to it does not reach a node
// already created.
bool CtrlEvaluate::init() {
  if (!engine::Node::init()) return false;
  items_ = Parse(Singleton<CfgGeneral>::GetInstance()->Evaluate);
  return true;
}

std::vector<CtrlEvaluate::Item> CtrlEvaluate::Parse(const std::string& text) {
  std::vector<Item> items;
  for (const KeyValueGroup& group : KeyValueGroupParser::Parse(text)) {
    Item item;
    item.min = Convert::ToInt32(group.Get("Min"));
    item.max = Convert::ToInt32(group.Get("Max"));
    item.animationName = group.Get("AnimationName");
    item.soundEffect = group.Get("SoundEffect");
    items.push_back(std::move(item));
  }
  return items;
}

// Returns pointers into the given vector, so use them before it is changed or destroyed. Ranges
// may overlap: with 10-14 and 12-20, a total of 12 returns both and 15 just the second. A total
// outside the ranges returns an empty list.
std::vector<const CtrlEvaluate::Item*> CtrlEvaluate::Match(const std::vector<Item>& items, int total) {
  std::vector<const Item*> out;
  for (const Item& item : items) {
    if (item.min <= total && total <= item.max) out.push_back(&item);
  }
  return out;
}

// Uses the total from the last SetEliminatedTotal, 0 if there was none. It is not cleared
// afterwards, so calling again repeats the same praise.
void CtrlEvaluate::Evaluate() {
  engine::Node* sky = GameplaySlots::Get().Round().GetSkyNode();
  // Without a sky node the running scene carries the clips; if that is missing too, nothing is
  // drawn.
  if (sky == nullptr) sky = engine::Director::getInstance()->getRunningScene();
  const engine::Vec2 world = GameDataPass::GetInstance()->evaluationPoint;
  // Headless content may lack the praise clips; the sounds still play.
  const bool drawn = engine::FileUtils::getInstance()->isFileExist(engine::layoutPathFor(kLayout));
  for (const Item* item : Match(items_, total_)) {
    if (sky != nullptr && drawn) {
      // The evaluation point is in world coordinates, hence the conversion into the space of the
      // node that receives the clip.
      EffectHelper::LaunchTimeline(kLayout, item->animationName, sky->convertToNodeSpace(world), sky,
                                   [](NodeTimeline* node) { node->setLocalZOrder(kZOrder); });
    }
    // Kept outside the drawing branch, so it does not depend on a parent or the layout file. An
    // item with no sound name stays silent.
    if (!item->soundEffect.empty()) EntitySound::Play(item->soundEffect);
  }
}
