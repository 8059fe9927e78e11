/*
 * Leads the player through three taps, lighting one target at a time: the red colour button, the
 * role's place and the upgrade button. It starts in onEnter, only when the current level is "7"
 * and the saved flag is not yet set. FlowStep takes the next step and, after its delay, GuideFlow
 * finds the target, lights it and sets the circle that accepts touches. A touch ending in that
 * circle calls FlowStep again, while the swallow flag, decided anew during each touch, lets it
 * through to the button below as well.
 */
#include "guide/LyrRoleGrowthGuide.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"

namespace {
engine::Node* FindInScene(const std::string& name) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  return scene != nullptr ? scene->findChildByNameBreadthFirst(name) : nullptr;
}

// A node's position is given in its parent's space, so the parent converts it; without a parent it
// is taken as it is.
engine::Vec2 WorldOf(engine::Node* node) {
  engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}
}  // namespace

LyrRoleGrowthGuide* LyrRoleGrowthGuide::create() { return engine::create<LyrRoleGrowthGuide>(); }

// The listener's handlers capture this, so the spotlight is taken down before the members go.
LyrRoleGrowthGuide::~LyrRoleGrowthGuide() { spotlight_.Remove(); }

bool LyrRoleGrowthGuide::init() {
  if (!Node::init()) return false;
  setName("LyrRoleGrowthGuide");
  if (!spotlight_.Build(this)) return false;
  engine::EventListenerTouchOneByOne* l = spotlight_.GetListener();
  l->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return OnBegan(t); };
  l->onTouchMoved = [this](engine::Touch* t, engine::Event*) { CheckTouch(t->getLocation()); };
  l->onTouchEnded = [this](engine::Touch* t, engine::Event*) { OnEnded(t); };
  l->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { OnEnded(t); };

  // The steps, found in the scene's layout when the lesson starts.
  FlowItem red;
  red.targetName = "ColorButtons/Red";
  red.spotlightRadius = 100;
  red.touchRadius = 40;
  FlowItem role;
  role.delay = 0.5f;
  role.targetName = "pvColor/Red/PlayerRoleLoc";
  role.spotlightRadius = 100;
  role.touchRadius = 60;
  // Shifts both the light and the touch circle 50 units up from the node's position.
  role.offset = {0.f, 50.f};
  FlowItem upgrade;
  upgrade.delay = 0.3f;
  upgrade.targetName = "btnUpgrade";
  upgrade.spotlightRadius = 100;
  upgrade.touchRadius = 60;
  upgrade.narration = Singleton<Multilanguage>::GetInstance()->GetString("guide_role_growup_01", "");
  steps_ = {red, role, upgrade};
  return true;
}

void LyrRoleGrowthGuide::onEnter() {
  Node::onEnter();
  // Hidden and not listening until a step begins; when the lesson is not due, it stays that way.
  spotlight_.SetShown(false);
  spotlight_.GetListener()->setEnabled(false);
  spotlight_.GetListener()->setSwallowTouches(false);
  UiTrace::OpenOf(*this);
  UserData* user = Singleton<UserData>::GetInstance();
  UserData::KvMap kvs = user->GetKvs();
  if (user->GetCurrentLevel() != "7" || kvs[kFlag] == "True") return;
  // Saved before the first step, so a lesson broken off midway is not shown again. The map is a
  // local copy, hence the SetKvs.
  kvs[kFlag] = "True";
  user->SetKvs(kvs);
  user->Save();
  // The narration box waits hidden in the layer for the last step.
  if (narration_.Create()) {
    engine::Node* root = narration_.GetRoot();
    root->setVisible(false);
    if (narration_.GetMask() != nullptr) narration_.GetMask()->setVisible(false);
    narration_.SetClickable(false);
    narration_.SetClickCallback([this] { narration_.PupdownWithoutRemove(); });
    root->removeFromParent(false);
    addChild(root, 2);
  }
  FlowStep();
}

void LyrRoleGrowthGuide::onExit() {
  // A listener with a fixed priority does not follow the layer's place in the scene, so it is
  // switched off by hand.
  if (spotlight_.GetListener() != nullptr) spotlight_.GetListener()->setEnabled(false);
  Node::onExit();
}

void LyrRoleGrowthGuide::FlowStep() {
  if (next_ >= steps_.size()) {
    spotlight_.HideHand();
    spotlight_.SetShown(false);
    spotlight_.GetListener()->setEnabled(false);
    allowed_.clear();
    over_ = true;
    return;
  }
  // Clearing before the delay matters: with no circle allowed, CheckTouch swallows every touch
  // until the next target is lit.
  spotlight_.Clear();
  spotlight_.HideHand();
  allowed_.clear();
  // A copy, because the delayed callback runs after this call has returned.
  const FlowItem step = steps_[next_++];
  if (step.delay <= 0.f) {
    GuideFlow(step);
    return;
  }
  runAction(engine::Sequence::create(engine::DelayTime::create(step.delay),
                                     engine::CallFunc::create([this, step] { GuideFlow(step); })));
}

void LyrRoleGrowthGuide::GuideFlow(const FlowItem& step) {
  // A node given directly wins over a name.
  engine::Node* target = step.target;
  if (target == nullptr && !step.targetName.empty()) {
    // "a/b/c": c found first under b, found first under a.
    std::string rest = step.targetName;
    engine::Node* at = nullptr;
    while (!rest.empty()) {
      const size_t slash = rest.find('/');
      const std::string name = rest.substr(0, slash);
      rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
      // For "pvColor/Red/PlayerRoleLoc" the scene is searched for pvColor, then pvColor for Red,
      // so the Red under ColorButtons is not the one taken.
      at = at == nullptr ? FindInScene(name) : at->findChildByNameBreadthFirst(name);
      // Without this, a missing link would make the next name start from the scene again and
      // perhaps find an unrelated node.
      if (at == nullptr) break;
    }
    target = at;
  }
  spotlight_.SetShown(true);
  spotlight_.GetListener()->setEnabled(true);
  spotlight_.GetListener()->setSwallowTouches(false);
  if (target == nullptr) return;  // nothing to light; the layouts provide every target
  const engine::Vec2 centre = WorldOf(target) + step.offset;
  // A radius below 1 stands for the target's full width.
  const float radius = step.spotlightRadius < 1 ? target->getContentSize().width : static_cast<float>(step.spotlightRadius);
  spotlight_.Light(centre, radius);
  // Replaces the earlier circle. It can be smaller than the light: for the red button 40 inside a
  // lit 100.
  allowed_ = {Circle{centre, static_cast<float>(step.touchRadius)}};
  if (step.narration.empty() || narration_.GetRoot() == nullptr) return;
  TextTypewrite::StartBySpeed(narration_.GetText(), step.narration, 50.f);
  narration_.GetRoot()->setVisible(true);
  narration_.GetRoot()->stopAllActions();
  narration_.SetClickable(true);
  narration_.SetClickCallback([this] { narration_.PupdownWithoutRemove(); });
  PopupHelper::Popup(narration_.GetMask(), narration_.GetPanel());
  Singleton<Audio>::GetInstance()->Play("NarrationShow");
}

// Besides answering, it sets whether the touch is swallowed, so the call matters even where the
// result is ignored. The edge counts as outside: at radius 40, an offset of (24, 32) gives 576 +
// 1024 = 1600, which is not below 1600.
bool LyrRoleGrowthGuide::CheckTouch(const engine::Vec2& p) {
  for (const Circle& c : allowed_) {
    const float dx = p.x - c.centre.x, dy = p.y - c.centre.y;
    if (dx * dx + dy * dy < c.radius * c.radius) {
      spotlight_.GetListener()->setSwallowTouches(false);
      return true;
    }
  }
  spotlight_.GetListener()->setSwallowTouches(true);
  return false;
}

bool LyrRoleGrowthGuide::IsNarrationShown() const {
  engine::Node* root = const_cast<UiNarration&>(narration_).GetRoot();
  return root != nullptr && root->isVisible();
}

bool LyrRoleGrowthGuide::OnBegan(engine::Touch* touch) {
  if (IsNarrationShown()) spotlight_.GetListener()->setSwallowTouches(true);
  else CheckTouch(touch->getLocation());
  // Claiming each touch is what makes its moves and its end arrive here.
  return true;
}

void LyrRoleGrowthGuide::OnEnded(engine::Touch* touch) {
  // The touch that closes the narration does not count as the step's tap; it takes another one
  // inside the circle.
  if (IsNarrationShown()) {
    narration_.PupdownWithoutRemove();
    return;
  }
  // Where the touch ends decides, wherever it began.
  if (CheckTouch(touch->getLocation())) FlowStep();
}
