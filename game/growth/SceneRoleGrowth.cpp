/*
 * Builds the role-growth scene: one page per colour with numbered places, on which the role
 * cache's own entities are mounted, owned ones in full colour and the rest grey at grade 1. Taps
 * and the back key lead to the detail window or out of the scene, and refresh events redraw
 * labels, currencies and upgrade hints. Because the entities are borrowed, their name and grade
 * are recorded before the first change and put back on exit. Page view, colour buttons, fader and
 * the current colour must stay in step, which ShowColor, OpenRole and the page listener take care
 * of together.
 */
#include "growth/SceneRoleGrowth.h"

#include "data/PieceRules.h"
#include "growth/GrowthInstall.h"
#include "growth/GrowthSlots.h"

#include <algorithm>

#include "app/Audio.h"
#include "app/SceneNavigator.h"
#include "entity/ComGrade.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CiPlayerRole.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/Timeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "growth/UpgradeTest.h"
#include "player/UserData.h"
#include "engine/Skeleton.h"

namespace {
// Tints multiply the picture's colours: 102 of 255 leaves 40 % brightness.
constexpr engine::Color3B kGreyRole{102, 102, 102};
constexpr engine::Color3B kDimButton{127, 127, 127};

// Does nothing for a role without a skeleton, so callers tint without checking.
void TintSkeleton(Entity* role, const engine::Color3B& colour) {
  auto* skeleton = role ? role->FindComponent<ComSkeletonAnimation>() : nullptr;
  if (skeleton != nullptr && skeleton->GetSkeletonAnimation() != nullptr)
    skeleton->GetSkeletonAnimation()->setColor(colour);
}

// The draw order of every node under root (later = on top).
void DrawOrder(engine::Node* node, std::map<const engine::Node*, int>& order) {
  // Children with negative z are drawn before their parent, the others after it. For a node with
  // leaf children at z -1, 0 and 1 the numbers are 0 for the first child, 1 for the node, then 2
  // and 3. The first loop stops at the first non-negative z, so it relies on the children being
  // sorted by z.
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) DrawOrder(children[i], order);
  // The right side is evaluated before order[node] inserts its entry, so numbering starts at 0.
  order[node] = static_cast<int>(order.size());
  for (; i < children.size(); ++i) DrawOrder(children[i], order);
}
}  // namespace

// The currencies over the pages: diamonds and the two growth materials
// that upgrades spend, and gold.
struct SceneRoleGrowth::Impl::HeaderView {
  std::map<std::string, engine::RefPtr<engine::Node>> labels;
  GrowthListeners listeners;

  void Init(engine::Node* root) {
    engine::Node* header = GrowthUiHelper::Find(root, "HeaderLayout");
    if (header == nullptr) return;
    // Each name here also needs an entry in the values map of RefreshUi, whose at() throws for an
    // unknown key.
    for (const char* name : {"Currency", "Diamond", "GrowthMaterial1", "GrowthMaterial2"}) {
      if (engine::Node* counter = GrowthUiHelper::Find(header, name))
        if (engine::Node* txt = GrowthUiHelper::Find(counter, "txt")) labels[name] = txt;
    }
    // Capturing this works because listeners is a member: it removes the listener when the view is
    // destroyed.
    listeners.Listen("RefreshUi", [this] { RefreshUi(); });
  }
  void RefreshUi() {
    const UserData* profile = Singleton<UserData>::GetInstance();
    const std::map<std::string, int> values{{"Currency", profile->GetGolds()},
                                            {"Diamond", profile->GetDiamonds()},
                                            {"GrowthMaterial1", profile->GetGrowthMaterial1()},
                                            {"GrowthMaterial2", profile->GetGrowthMaterial2()}};
    for (auto& [name, label] : labels) GrowthUiHelper::SetText(label.get(), std::to_string(values.at(name)));
  }
};

// ---------------------------------------------------------------- scene

SceneRoleGrowth::SceneRoleGrowth() { InstanceGlobalAccess<SceneRoleGrowth>::ClearInstance(); }

SceneRoleGrowth::~SceneRoleGrowth() { InstanceGlobalAccess<SceneRoleGrowth>::ClearInstance(this); }

SceneRoleGrowth* SceneRoleGrowth::create() { return engine::create<SceneRoleGrowth>(); }

// Created on first use, so an installer can fill the slot whatever the order in which static
// objects are set up.
GrowthSlots& GrowthSlots::Get() {
  static GrowthSlots slots;
  return slots;
}

SlotList GrowthSlots::List() { return {{"growth", "makeGuide", "guide", static_cast<bool>(Get().makeGuide)}}; }

// Gives up when the layout, Impl or its page view is missing. The guide comes last, once the scene
// it sits on is complete.
bool SceneRoleGrowth::init() {
  if (!engine::Scene::init()) return false;
  InstanceGlobalAccess<SceneRoleGrowth>::SetInstance(this);
  engine::Node* root = engine::CSLoader::createNode(kLayout);
  if (root == nullptr) {
    engine::logError("data", std::string("the role-growth layout is missing: ") + kLayout);
    return false;
  }
  addChild(root);
  engine::ui::Helper::doLayout(root, engine::Director::getInstance()->getVisibleSize());
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  if (!impl_->Init(root)) return false;
  if (const auto& makeGuide = GrowthSlots::Get().makeGuide) {
    if (engine::Node* guide = makeGuide()) addChild(guide, 1);
  }
  return true;
}

void SceneRoleGrowth::onEnter() {
  engine::Scene::onEnter();
  UiTrace::OpenOf(*this);
}

void SceneRoleGrowth::onExit() {
  // The roles are the role cache's: they leave with their real look.
  if (impl_ != nullptr) impl_->RestoreRoles();
  engine::Scene::onExit();
}

void SceneRoleGrowth::Transit() {
  // Unused textures go first, before the new scene loads its own. If creating the scene fails, the
  // current one stays.
  engine::TextureCache::getInstance()->removeUnusedTextures();
  if (SceneRoleGrowth* scene = create()) engine::Director::getInstance()->replaceScene(scene);
}

void InstallGrowth() {
  SceneNavigator::Get().toRoleGrowth = [] { SceneRoleGrowth::Transit(); };
}

// ---------------------------------------------------------------- Impl

SceneRoleGrowth::Impl::Impl() : header_(std::make_unique<HeaderView>()), language_(std::make_unique<LanguageSwitcher>()) {}

// After a normal exit saved_ is already empty and the restore does nothing; it matters for a scene
// destroyed without ever having been entered.
SceneRoleGrowth::Impl::~Impl() {
  RestoreRoles();
  // This listener is attached to another node, which may outlive Impl, while its callbacks use
  // this; hence the explicit removal.
  if (touchListener_ && touchListener_->isRegistered())
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
}

const std::vector<std::string>& SceneRoleGrowth::Impl::Colours() { return UiGradeProgressBar::Colours(); }

// The position in Colours() doubles as the page index, so the layout's pages must follow the same
// order. An unknown colour gives -1.
int SceneRoleGrowth::Impl::PageIndexOf(const std::string& colour) {
  const auto& colours = Colours();
  auto it = std::find(colours.begin(), colours.end(), colour);
  return it == colours.end() ? -1 : static_cast<int>(it - colours.begin());
}

bool SceneRoleGrowth::Impl::Init(engine::Node* root) {
  root_ = root;
  language_->Init(root);
  language_->Refresh();
  GrowthUiHelper::BindClick(GrowthUiHelper::Find(root, "btnExit"), [this] { OnClickBack(); });

  engine::Node* colourButtons = GrowthUiHelper::Find(root, "ColorButtons");
  for (const std::string& colour : Colours()) {
    // The entry is created even if the button is missing, so the page and its places can still be
    // filled below.
    PageInfo& info = pages_[colour];
    info.index = PageIndexOf(colour);
    engine::Node* button = colourButtons ? colourButtons->getChildByName(colour) : nullptr;
    if (button == nullptr) continue;
    info.button = button;
    info.hint = GrowthUiHelper::Find(button, "Hint");
    GrowthUiHelper::BindClick(button, [this, button] { OnClickColor(button); });
  }

  pageView_ = dynamic_cast<engine::ui::PageView*>(GrowthUiHelper::Find(root, "pvColor"));
  if (pageView_ == nullptr) {
    engine::logError("data", "the role-growth layout has no page view \"pvColor\"");
    return false;
  }
  // A tenth of the width turns the page: on a view 1000 wide, a drag of 100.
  pageView_->setCustomScrollThreshold(pageView_->getContentSize().width * 0.5f * 0.2f);
  pageView_->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) {
    engine::ui::Widget* page = pageView_->getItem(pageView_->getCurrentPageIndex());
    // After a swipe this brings the colour buttons in line. After a button click the colour is
    // already current, so ShowColor returns at once and the two do not call each other in circles.
    if (page != nullptr) ShowColor(page->getName());
    fader_.OnPageTurn();
  });

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  for (const std::string& colour : Colours()) {
    PageInfo& info = pages_[colour];
    info.page = GrowthUiHelper::Find(pageView_, colour);
    if (!info.page) continue;
    if (engine::Node* panel = info.page->getChildByName("Panel")) engine::ui::Helper::doLayout(panel, visible);
    // Places are numbered from 1 without gaps; the search ends at the first missing number.
    for (int n = 1;; ++n) {
      engine::Node* node = GrowthUiHelper::Find(info.page.get(), std::to_string(n));
      if (node == nullptr) break;
      auto location = std::make_shared<RoleLoc>();
      location->Init(node);
      location->ShowEnabled(false);
      // Added whatever Init returned, so place n is always found at index n - 1.
      info.locations.push_back(location);
    }
  }

  header_->Init(root);
  detail_.Init(root);
  // Roles have to be mounted before RefreshRoleInfo, which takes its labels and hints from them.
  // Both need the places collected above.
  RefreshRoleLcation();
  RefreshRoleInfo();
  listeners_.Listen("RefreshUi_RoleGrowup", [this] { RefreshRoleInfo(); });

  fader_.Init(root);
  fader_.SetPageView(pageView_);
  // The opening page is set step by step instead of through ShowColor, which would play the sound
  // and pulse the button.
  pageView_->setCurrentPageIndex(0);
  ShowColor_Button("Red", false);
  currentColour_ = "Red";
  fader_.SetCurSelIdx(0);

  touch_.onTap = [this](const engine::Vec2& at) { OnClick(at); };
  // Taps never reach the pages through an open window.
  touch_.accepts = [this] { return !detail_.IsShown() && !detail_.GetExchange().IsShown(); };
  touchListener_ = engine::EventListenerTouchOneByOne::create();
  // Touches are passed on, so the page view can still be dragged and buttons still react.
  touchListener_->setSwallowTouches(false);
  touchListener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touch_.OnTouchBegan(t, e); };
  touchListener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touch_.OnTouchMoved(t, e); };
  touchListener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touch_.OnTouchEnded(t, e); };
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  // Scene-graph priority follows the draw order of the anchor node, topmost first. The anchor
  // therefore decides whether taps are seen before or after widgets that may swallow them; the
  // layout root stands in when there is no detail window.
  engine::Node* anchor = detail_.GetRoot() ? detail_.GetRoot() : root;
  dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), anchor);

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key == engine::EventKeyboard::KeyCode::KEY_BACK || key == engine::EventKeyboard::KeyCode::KEY_ESCAPE)
      OnBackKey();
  };
  dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

void SceneRoleGrowth::Impl::onEnter() {
  engine::Node::onEnter();
  Singleton<Audio>::GetInstance()->PlayBackground("bgmRoleGrowth", false);
}

// The common path for button clicks and page turns. The current colour and unknown ones are
// ignored, which also keeps the sound from playing twice for one change.
void SceneRoleGrowth::Impl::ShowColor(const std::string& colour) {
  if (colour == currentColour_ || PageIndexOf(colour) < 0) return;
  GrowthUiHelper::PlaySound("PlayerRoleGrowthChangeColorPage");
  ShowColor_Page(colour);
  ShowColor_Button(colour, true);
  currentColour_ = colour;
}

void SceneRoleGrowth::Impl::ShowColor_Page(const std::string& colour) {
  if (pageView_ == nullptr) return;
  const int index = PageIndexOf(colour);
  engine::ui::PageView* view = pageView_;
  // The scroll runs as an action, so it starts after ShowColor has stored the new colour, not in
  // the middle of it. The action belongs to the view, so the captured pointer cannot outlive it.
  if (index >= 0 && view->getCurrentPageIndex() != index)
    view->runAction(engine::CallFunc::create([view, index] { view->scrollToPage(index); }));
}

void SceneRoleGrowth::Impl::ShowColor_Button(const std::string& colour, bool pulse) {
  for (auto& [name, info] : pages_)
    if (info.button) info.button->setColor(kDimButton);
  auto it = pages_.find(colour);
  if (it == pages_.end() || !it->second.button) return;
  engine::Node* button = it->second.button.get();
  button->setColor(engine::Color3B::WHITE);
  if (!pulse) return;
  // Quick clicks would otherwise stack several pulses; the newest one alone runs and ends at scale
  // 1.
  button->stopAllActions();
  button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1.0f)));
}

void SceneRoleGrowth::Impl::OnClickColor(engine::Node* button) {
  if (button != nullptr) ShowColor(button->getName());
}

void SceneRoleGrowth::Impl::OnClickBack() {
  GrowthUiHelper::PlaySound("ClosePage");
  engine::TextureCache::getInstance()->removeUnusedTextures();
  // Without a world map the scene simply stays open.
  if (!SceneNavigator::Get().GoToWorldMap()) engine::logInfo("growth", "no world map to go back to");
}

// Closes one layer per press: the exchange window, then the detail window, then the scene.
void SceneRoleGrowth::Impl::OnBackKey() {
  UiDiamondExchangeIntoMaterial& exchange = detail_.GetExchange();
  if (exchange.IsShown()) {
    exchange.OnClickClose();
    return;
  }
  if (detail_.IsShown()) {
    // Not while an upgrade plays: its window keeps the role until the end.
    if (!detail_.GetUpgradeController().IsRunning()) detail_.OnClickClose();
    return;
  }
  OnClickBack();
}

void SceneRoleGrowth::Impl::OnClick(const engine::Vec2& worldPoint) {
  if (detail_.IsShown()) return;
  // Where regions overlap only the topmost location acts.
  std::map<const engine::Node*, int> order;
  // Numbered afresh for each tap, so the result follows nodes that have been moved or reordered
  // since.
  if (root_) DrawOrder(root_.get(), order);
  std::shared_ptr<RoleLoc> top;
  int topOrder = -1;
  for (auto& [colour, info] : pages_) {
    for (auto& location : info.locations) {
      // The places of all pages are tested in world coordinates, which already include how far the
      // pages have scrolled.
      if (!location->GetWorldRegion().containsPoint(worldPoint)) continue;
      auto it = order.find(location->GetNode());
      const int at = it == order.end() ? -1 : it->second;
      // The test for an empty top lets a first hit through even when its order is -1, which could
      // not beat the starting value.
      if (!top || at > topOrder) {
        top = location;
        topOrder = at;
      }
    }
  }
  if (!top) return;
  if (top->GetRole() != nullptr) {
    GrowthUiHelper::PlaySound("ClickButton");
    OnClickLoc(top);
  } else if (engine::ActionTimeline* timeline = top->GetPlaceholderTimeline()) {
    // An empty place answers with its placeholder's animation, played once.
    timeline->play("Show", false);
  }
}

void SceneRoleGrowth::Impl::OnClickLoc(const std::shared_ptr<RoleLoc>& location) {
  Entity* role = location ? location->GetRole() : nullptr;
  if (role == nullptr) return;
  // The home is the parent the role has at this moment, so it is read before Show. The window
  // receives role, home and place before it opens.
  detail_.SetRoleHome(role->getParent());
  detail_.SetRole(role);
  detail_.SetRoleLoc(location);
  detail_.Show();
}

// Works for owned and unowned roles alike, since both are mounted; false means that no place holds
// the role.
bool SceneRoleGrowth::Impl::OpenRole(const std::string& roleId) {
  std::shared_ptr<RoleLoc> location = FindLocationOf(roleId);
  if (!location) return false;
  auto* data = location->GetRole()->FindComponent<ComAdditionalData>();
  if (data != nullptr && pageView_ != nullptr) {
    const int index = PageIndexOf(data->GetText(PieceRules::kColor));
    if (index >= 0) {
      // Jumps to the page without sound or pulse. Button, current colour and fader are set by hand
      // because ShowColor is bypassed.
      pageView_->setCurrentPageIndex(index);
      ShowColor_Button(data->GetText(PieceRules::kColor), false);
      currentColour_ = data->GetText(PieceRules::kColor);
      fader_.SetCurSelIdx(index);
    }
  }
  OnClickLoc(location);
  return true;
}

// Only the first call for a role records it. It must precede mounting, which renames the role to
// "Role", and the SetGrade calls; a later refresh then cannot overwrite the real values with the
// displayed ones.
void SceneRoleGrowth::Impl::Remember(Entity* role) {
  if (role == nullptr || saved_.count(role->GetConfigId())) return;
  Saved s;
  s.role = role;
  s.name = role->getName();
  if (auto* grade = role->FindComponent<ComGrade>()) s.grade = grade->GetGrade();
  saved_[role->GetConfigId()] = s;
}

// Empties every place, then mounts the roles anew, first the owned ones from the profile and then
// the rest of the cache.
void SceneRoleGrowth::Impl::RefreshRoleLcation() {
  for (auto& [colour, info] : pages_) {
    for (auto& location : info.locations) {
      if (engine::Node* mount = location->GetMount()) {
        // Roles are the cache's: detached, never cleaned up.
        std::vector<engine::Node*> children(mount->getChildren().begin(), mount->getChildren().end());
        // Runs over a copy, as each removal changes the mount's own child list.
        for (engine::Node* child : children) child->removeFromParentAndCleanup(false);
      }
      location->Forget();
      location->ShowEnabled(false);
      if (engine::Node* placeholder = location->GetPlaceholder()) placeholder->setVisible(true);
    }
  }
  RoleCache* cache = RoleCache::GetInstance();
  std::map<std::string, Entity*> all = cache->GetAllRoles();
  const UserData::RoleMap owned = Singleton<UserData>::GetInstance()->GetOwnedRoles();
  // What remains in all after this are the roles the player does not own.
  for (const auto& [id, info] : owned) all.erase(id);

  auto place = [this](Entity* role, bool enabled) {
    auto* data = role->FindComponent<ComAdditionalData>();
    if (data == nullptr) return;
    const std::string colour = data->GetText(PieceRules::kColor);
    auto page = pages_.find(colour);
    // GrowthLoc counts from 1, so 3 means index 2. A role with an unknown colour or a number
    // outside the page's places is not mounted.
    const int slot = data->GetNumber("GrowthLoc") - 1;
    if (page == pages_.end() || slot < 0 || slot >= static_cast<int>(page->second.locations.size())) return;
    RoleLoc& location = *page->second.locations[static_cast<size_t>(slot)];
    location.MountRole(role);
    location.ShowColor(colour);
    // Has to follow ShowColor: for an unowned role it hides the colour mark that ShowColor has
    // just shown.
    location.ShowEnabled(enabled);
    if (engine::Node* placeholder = location.GetPlaceholder()) placeholder->setVisible(false);
  };

  // Sorted, so the pages fill the same way on every run.
  std::map<std::string, RoleInfo> ownedSorted(owned.begin(), owned.end());
  for (const auto& [id, info] : ownedSorted) {
    Entity* role = cache->GetRole(id);
    if (role == nullptr) continue;
    Remember(role);
    role->setPosition(0.f, 0.f);
    if (role->getParent() != nullptr) role->removeFromParentAndCleanup(false);
    if (auto* grade = role->FindComponent<ComGrade>()) grade->SetGrade(info.Grade);
    // Removes the grey a role may carry from an earlier refresh, when it was not yet owned.
    TintSkeleton(role, engine::Color3B::WHITE);
    place(role, true);
  }
  for (const auto& [id, role] : all) {
    Remember(role);
    if (role->getParent() != nullptr) role->removeFromParentAndCleanup(false);
    // Unowned roles are displayed at grade 1; RestoreRoles gives back the grade noted by Remember.
    if (auto* grade = role->FindComponent<ComGrade>()) grade->SetGrade(1);
    TintSkeleton(role, kGreyRole);
    place(role, false);
  }
}

// Reads the grade from the mounted role's component, not from the profile, so the component must
// be up to date before "RefreshUi_RoleGrowup" is sent. A role without the component shows 1.
void SceneRoleGrowth::Impl::RefreshRoleInfo() {
  for (auto& [colour, info] : pages_) {
    for (auto& location : info.locations) {
      Entity* role = location->GetRole();
      if (role == nullptr) continue;
      auto* grade = role->FindComponent<ComGrade>();
      auto* data = role->FindComponent<ComAdditionalData>();
      GrowthUiHelper::SetText(location->GetGradeLabel(), std::to_string(grade ? grade->GetGrade() : 1));
      if (data) GrowthUiHelper::SetText(location->GetNameLabel(), GrowthUiHelper::Localised(data->GetText("NameId")));
    }
  }
  RefreshUpgradeableHint();
  header_->RefreshUi();
}

// Returns a hint not yet attached to a parent, its "Show" animation looping. The tag lets
// RefreshUpgradeableHint recognise a hint that is already in place.
engine::Node* SceneRoleGrowth::Impl::MakeHint() const {
  engine::Node* hint = engine::CSLoader::createNode(kHintLayout);
  if (hint == nullptr) return nullptr;
  if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kHintLayout)) {
    hint->runAction(timeline);
    timeline->play("Show", true);
  }
  hint->setTag(kHintTag);
  return hint;
}

void SceneRoleGrowth::Impl::RefreshUpgradeableHint() {
  const std::map<std::string, CiPlayerRole> upgradeable = UpgradeTest::GetUpgradeable();
  std::map<std::string, int> perColour;
  // Counts per colour: with three upgradeable roles whose Color is "Red", the Red button shows 3.
  // A colour with none has no entry, and its button loses the hint.
  for (const auto& [id, row] : upgradeable) ++perColour[row.Color];
  for (auto& [colour, info] : pages_) {
    if (!info.hint) continue;
    info.hint->removeAllChildren();
    auto count = perColour.find(colour);
    if (count == perColour.end()) continue;
    if (engine::Node* hint = MakeHint()) {
      info.hint->addChild(hint);
      GrowthUiHelper::SetText(GrowthUiHelper::Find(hint, "txt"), std::to_string(count->second));
    }
  }
  for (auto& [colour, info] : pages_) {
    for (auto& location : info.locations) {
      engine::Node* hintNode = location->GetHint();
      if (hintNode == nullptr) continue;
      Entity* role = location->GetRole();
      if (role != nullptr && upgradeable.count(role->GetConfigId())) {
        // An existing hint is kept, so its animation does not start over on each refresh.
        if (hintNode->getChildByTag(kHintTag) == nullptr)
          if (engine::Node* hint = MakeHint()) hintNode->addChild(hint);
      } else {
        hintNode->removeAllChildren();
      }
    }
  }
}

std::shared_ptr<RoleLoc> SceneRoleGrowth::Impl::FindLocationOf(const std::string& roleId) const {
  for (auto& [colour, info] : pages_)
    for (auto& location : info.locations)
      if (location->GetRole() != nullptr && location->GetRole()->GetConfigId() == roleId) return location;
  return nullptr;
}

// Hands the borrowed roles back detached, untinted and under their old names. The references in
// saved_ keep them alive until the loop is done.
void SceneRoleGrowth::Impl::RestoreRoles() {
  const UserData::RoleMap& owned = Singleton<UserData>::GetInstance()->GetOwnedRoles();
  for (auto& [id, s] : saved_) {
    Entity* role = s.role.get();
    role->stopAllActions();
    if (role->getParent() != nullptr) role->removeFromParentAndCleanup(false);
    role->setName(s.name);
    role->setScale(1.f);
    role->setPosition(0.f, 0.f);
    TintSkeleton(role, engine::Color3B::WHITE);
    auto it = owned.find(id);
    // The profile's grade wins for owned roles, as it may have risen here: a role that arrived at
    // 2 and was upgraded to 3 leaves at 3. Others get their recorded grade.
    const int grade = it != owned.end() ? it->second.Grade : s.grade;
    if (auto* component = role->FindComponent<ComGrade>()) {
      // A value below 1 is no grade to restore, so the component keeps what it has.
      if (grade >= 1) component->SetGrade(grade);
    }
  }
  // Makes a second call do nothing and lets Remember record the roles afresh.
  saved_.clear();
}
