/*
 * Runs the scrolling map: Impl::Build finds the scroll view and its panel in the layout, wires up
 * taps, level nodes, colours, animations, parallax and avatar, and brings the current level into
 * view. Each scroll event goes through OnScroll, which clamps the position first and then
 * refreshes what depends on it. Enter and Exit run with the node's own enter and exit: they put
 * detachable nodes back or take them out, and Enter also decides whether the avatar hops to a new
 * level.
 */
#include "worldmap/TouchWorldMap.h"

#include <cstdlib>
#include <vector>

#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "common/Singleton.h"
#include "data/LanguageSwitcher.h"
#include "data/NodeUserDataHelper.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "engine/ui/ScrollView.h"
#include "player/UserData.h"
#include "services/CtrlAd.h"
#include "worldmap/ColorGradual.h"
#include "worldmap/ColorGradual2.h"
#include "worldmap/CtrlParallax.h"
#include "worldmap/CtrlWorldMapAnimations.h"
#include "worldmap/PlayerMapAvatar.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelNode.h"
#include "worldmap/UiLevelStart.h"

// Owns the map's working parts as a child node of TouchWorldMap. Several callbacks capture a bare
// pointer to it, so it must unhook itself from the scroll view and the listener when it dies.
class TouchWorldMap::Impl : public engine::Node {
 public:
  engine::RefPtr<engine::ui::ScrollView> scroll;
  engine::RefPtr<engine::Node> panel;
  engine::RefPtr<engine::Node> touchNode;
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
  UiLevelStart levelStart;
  UiLevelEnterCondition condition;
  UiLevelNode levels;
  ColorGradual gradient;
  ColorGradual2 mask;
  CtrlWorldMapAnimations animations;
  CtrlParallax parallax;
  PlayerMapAvatar avatar;
  LanguageSwitcher language;
  engine::Vec2 touchBegan;

  ~Impl() override {
    if (scroll) scroll->addEventListener(engine::ui::ScrollView::Callback());
    // The event dispatcher may hold the listener longer than this object lives, so its callbacks
    // are emptied.
    if (listener) {
      listener->onTouchBegan = nullptr;
      listener->onTouchEnded = nullptr;
    }
  }
  bool Build(engine::Node* mapRoot, engine::Node* sceneRoot);
  void OnScroll();
  void Enter();
  void Exit();
  bool LevelOnScreen(const std::string& levelId) const;
  void ScrollTo(const std::string& levelId);
};

// Static, so the value outlives the scene: it is written when a level starts and read when a newly
// made map is entered.
std::string& TouchWorldMap::LevelIdBefore() {
  static std::string before;
  return before;
}

float TouchWorldMap::ClampScrollY(float y, float innerHeight, float visibleHeight) {
  if (y > kScrollOvershoot) return kScrollOvershoot;
  // With an inner height of 3000 and 1000 visible, the range runs from -2000 less the overshoot up
  // to the overshoot.
  const float lowest = -(innerHeight - visibleHeight) - kScrollOvershoot;
  if (y < lowest) return lowest;
  return y;
}

bool TouchWorldMap::IsTap(const engine::Vec2& began, const engine::Vec2& ended) {
  const float dx = ended.x - began.x, dy = ended.y - began.y;
  // Squared distances are compared, which saves the square root; the limit is therefore in squared
  // units too.
  return dx * dx + dy * dy <= kTapDistanceSquared;
}

bool TouchWorldMap::Impl::Build(engine::Node* mapRoot, engine::Node* sceneRoot) {
  scroll = dynamic_cast<engine::ui::ScrollView*>(mapRoot != nullptr ? mapRoot->findChildByNameBreadthFirst("ScrollView") : nullptr);
  if (!scroll) return false;
  UserData* profile = Singleton<UserData>::GetInstance();
  scroll->jumpToBottom();
  const ScrollPosition saved = profile->GetWorldMapScrollPosition();
  // The saved position replaces the jump to the bottom; it is what OnScroll stored last.
  scroll->setInnerContainerPosition(engine::Vec2(saved.x, saved.y));
  scroll->setLocalZOrder(-1);
  language.Init(scroll.get());
  language.Refresh();

  touchNode = engine::create<engine::Node>();
  if (!touchNode || scroll->getParent() == nullptr) return false;
  scroll->getParent()->addChild(touchNode.get());
  listener = engine::EventListenerTouchOneByOne::create();
  // Not swallowed, so the scroll view gets the same touches and can drag the map.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    touchBegan = t->getLocation();
    return true;
  };
  listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
    // A drag that ends over a level must not open it, so a touch that moved too far is ignored.
    if (!TouchWorldMap::IsTap(touchBegan, t->getLocation())) return;
    if (!levels.Click(t->getLocation())) return;
    // A drift still running stops where the player tapped.
    scroll->setInertiaScrollEnabled(false);
    engine::RefPtr<engine::ui::ScrollView> view = scroll;
    // Inertia comes back when the action runs. The lambda holds its own reference to the view.
    scroll->runAction(engine::CallFunc::create([view] { view->setInertiaScrollEnabled(true); }));
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), touchNode.get());

  levelStart.Init(sceneRoot);
  if (levelStart.GetRoot() != nullptr) levelStart.GetRoot()->setVisible(false);
  // Remembers the level being started. If the current level has changed by the next entry, Enter
  // sees the difference and lets the avatar hop.
  levelStart.m_LevelStartedCallback = [] {
    TouchWorldMap::LevelIdBefore() = Singleton<UserData>::GetInstance()->GetCurrentLevel();
  };

  panel = scroll->findChildByNameBreadthFirst("PanelMap");
  if (!panel) return false;
  const auto children = panel->getChildren();
  // The layout's order becomes the z order, so drawing does not depend on where a child stands in
  // the list after it was taken out and added again.
  for (size_t i = 0; i < children.size(); ++i) children[i]->setLocalZOrder(static_cast<int>(i));

  levels.SetWindows(&levelStart, &condition);
  levels.Init(panel.get());
  animations.Init(panel.get());

  gradient.SetColorNodeName("<Color>");
  gradient.Init(panel->findChildByNameBreadthFirst("<ColorGradual>"));
  // This walk comes after animations.Init, so nodes from the layouts loaded there can be tinted as
  // well.
  std::vector<engine::Node*> all;
  panel->enumerateDescendants([&](engine::Node* n) {
    all.push_back(n);
    return false;
  });
  for (engine::Node* n : all) {
    const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(n);
    if (kvg.Has("ColorGradualLocation")) gradient.AddTinted(kvg.Get("ColorGradualLocation"), n);
  }
  gradient.Refresh();

  mask.SetSeparatorName("<Seperator>");
  mask.Init(panel->findChildByNameBreadthFirst("<MapMask>"));
  mask.Refresh();

  parallax.SetPanel(panel.get());
  for (engine::Node* child : panel->getChildren()) {
    const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(child);
    // A value that is not a number reads as 0, which puts the layer's children on the screen's
    // middle line.
    if (kvg.Has("ParallaxValue")) parallax.Add(child, std::strtof(kvg.Get("ParallaxValue").c_str(), nullptr));
  }
  parallax.Refresh();

  avatar.SetLevelNodes(&levels);
  avatar.Init();

  // The player lands where they stand: the current level on screen.
  const std::string& current = profile->GetCurrentLevel();
  // The restored position is kept when the level is already well in view; otherwise the map is
  // centred on it.
  if (!LevelOnScreen(current)) ScrollTo(current);
  scroll->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType) { OnScroll(); });
  // Called once by hand so that clamping, colours and culling are right before the first scroll
  // event.
  OnScroll();
  return true;
}

bool TouchWorldMap::Impl::LevelOnScreen(const std::string& levelId) const {
  const UiLevelNode::LevelInfo* info = levels.GetLevelInfo(levelId);
  // A level that cannot be found counts as on screen, so Build does not try to scroll to it.
  if (info == nullptr || info->node->getParent() == nullptr) return true;
  const float y = info->node->getParent()->convertToWorldSpace(info->node->getPosition()).y;
  const float h = engine::Director::getInstance()->getVisibleSize().height;
  // On a screen 1000 high the level must lie between 150 and 850; closer to an edge does not
  // count.
  return y > h * 0.15f && y < h * 0.85f;
}

void TouchWorldMap::Impl::ScrollTo(const std::string& levelId) {
  const UiLevelNode::LevelInfo* info = levels.GetLevelInfo(levelId);
  if (info == nullptr || info->node->getParent() == nullptr || !scroll) return;
  engine::Node* inner = scroll->getInnerContainer();
  const engine::Vec2 inInner = inner->convertToNodeSpace(info->node->getParent()->convertToWorldSpace(info->node->getPosition()));
  const float viewHeight = scroll->getContentSize().height;
  // In a view 1000 high, a level at 700 inside the container puts the container at -200, so the
  // level stands at 500. The result is not clamped here.
  scroll->setInnerContainerPosition(engine::Vec2(inner->getPositionX(), viewHeight / 2.f - inInner.y));
}

void TouchWorldMap::Impl::OnScroll() {
  if (!scroll) return;
  engine::Node* inner = scroll->getInnerContainer();
  const float h = engine::Director::getInstance()->getVisibleSize().height;
  const float y = TouchWorldMap::ClampScrollY(inner->getPositionY(), inner->getContentSize().height, h);
  // Clamped before the refreshes below, so they and the saved position use the corrected value.
  if (y != inner->getPositionY()) inner->setPositionY(y);
  gradient.Refresh();
  mask.Refresh();
  parallax.Refresh();
  animations.CullInvisibility();
  Singleton<UserData>::GetInstance()->SetWorldMapScrollPosition(ScrollPosition{inner->getPositionX(), inner->getPositionY()});
}

void TouchWorldMap::Impl::Enter() {
  language.Refresh();
  levels.Refresh();
  condition.Refresh();
  if (levelStart.GetRoot() != nullptr) levelStart.GetRoot()->setVisible(false);
  levelStart.Refresh();
  animations.onEnter();
  Singleton<CtrlAd>::GetInstance()->OnEnterWorldMap();

  // Taken once: an old "Next" must not reopen the window after a later hop.
  const std::string lotteryExit = SceneNavigator::Get().TakeLotteryExit();
  const std::string current = Singleton<UserData>::GetInstance()->GetCurrentLevel();
  // A reference on purpose: the assignment below changes the shared value, not a copy.
  std::string& before = TouchWorldMap::LevelIdBefore();
  const PlayerMapAvatar::EntryPlan plan = PlayerMapAvatar::PlanEntry(before, current);
  avatar.ShowAt(plan.showAt);
  // Drops the callback of an earlier entry, which would otherwise run with that entry's level.
  avatar.m_FinishedCallback = nullptr;
  if (!plan.moveTo.empty()) {
    avatar.MoveTo(plan.moveTo, 0.5f);
    // Marked as done when the hop is set off, so entering again shows the avatar on the current
    // level without a second hop.
    before = current;
    // The strings are captured by value because the callback runs after the delay and the hop,
    // long after Enter has returned.
    avatar.m_FinishedCallback = [this, lotteryExit, current] {
      if (!PlayerMapAvatar::OpensStartAfterHop(lotteryExit, current)) return;
      // The window opens only if the new level's data can be configured.
      if (!ConfiguratorLevelData::ConfigLevel(current)) return;
      levelStart.Refresh();
      levelStart.Show();
    };
  }
  // animations.onEnter put far-off nodes back too, so culling has to run again, along with the
  // colours and parallax.
  OnScroll();
}

// Takes out the animated nodes, the level indicator and the avatar. The next Enter puts the
// animations back and places the avatar anew.
void TouchWorldMap::Impl::Exit() {
  animations.onExit();
  levels.DetachIndicator();
  avatar.Detach();
}

TouchWorldMap* TouchWorldMap::create(engine::Node* mapRoot, engine::Node* sceneRoot) {
  return engine::create<TouchWorldMap>(mapRoot, sceneRoot);
}

bool TouchWorldMap::init(engine::Node* mapRoot, engine::Node* sceneRoot) {
  if (!engine::Node::init()) return false;
  Impl* impl = engine::create<Impl>();
  if (impl == nullptr) return false;
  impl_ = impl;
  addChild(impl);
  return impl->Build(mapRoot, sceneRoot);
}

TouchWorldMap::~TouchWorldMap() = default;

void TouchWorldMap::onEnter() {
  engine::Node::onEnter();
  impl_->Enter();
}

void TouchWorldMap::onExit() {
  // Done before the base call, so the nodes are detached while the map itself is still in the
  // running scene.
  impl_->Exit();
  engine::Node::onExit();
}

void TouchWorldMap::SetTouchEnabled(bool enabled) {
  // Affects taps on levels only; the scroll view has its own touch handling.
  if (impl_->listener) impl_->listener->setEnabled(enabled);
}

UiLevelNode& TouchWorldMap::GetLevelNodes() { return impl_->levels; }
UiLevelStart& TouchWorldMap::GetLevelStart() { return impl_->levelStart; }
UiLevelEnterCondition& TouchWorldMap::GetLevelEnterCondition() { return impl_->condition; }
PlayerMapAvatar& TouchWorldMap::GetAvatar() { return impl_->avatar; }
engine::Node* TouchWorldMap::GetScrollView() const { return impl_->scroll.get(); }
engine::Node* TouchWorldMap::GetPanel() const { return impl_->panel.get(); }
void TouchWorldMap::ScrollToLevel(const std::string& levelId) {
  impl_->ScrollTo(levelId);
  // ScrollTo just moves the container, so this clamps the position, refreshes the map and saves
  // the new place.
  impl_->OnScroll();
}
