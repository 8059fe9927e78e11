/*
 * Shows or hides two menu buttons of the world map by the player's level and runs the role lesson
 * once per profile. init looks the buttons up and hooks the spotlight's touch listener; onEnter
 * starts with the spotlight off and, at level 7, queues ShowGuideRole. A tap on the narration
 * leads to OnNarrationClicked, which lights the role button and sets guiding_. From then on
 * OnTouch lets a touch through or swallows it, while update hides the light behind a popup. Both
 * ask one popup check, which is shared by all instances.
 */
#include "guide/LyrWorldMapGuide.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "app/UiBaseWindow.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "player/UserData.h"
#include "rewards/UiSlotMachine.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiWorldMap.h"

namespace {
// A window above the map: any window (the bulletin, the exit question),
// the daily reward or the slot machine.
bool AnyPopupOpen() {
  // The window count needs no map, so it is asked first; the other two popups are reached through
  // the map and count as closed without it.
  if (UiBaseWindow::OpenWindowCount() > 0) return true;
  SceneWorldMap* map = SceneWorldMap::GetInstance();
  UiWorldMap* menu = map != nullptr ? map->GetUiWorldMap() : nullptr;
  if (menu == nullptr) return false;
  if (menu->GetSlotMachine().IsOpen()) return true;
  engine::Node* daily = map->findChildByNameBreadthFirst("DailyReward");
  // The daily reward counts as open only if it and every ancestor are visible: a visible node
  // under a hidden panel gives false.
  for (engine::Node* n = daily; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return daily != nullptr;
}

// The check lives in a function-local static, so it starts out as AnyPopupOpen and a replacement
// holds for later guides too.
std::function<bool()>& PopupCheck() {
  static std::function<bool()> check = AnyPopupOpen;
  return check;
}

// Levels are compared as text, so an id that is not a plain number in the range, such as "Demo",
// matches nothing and leaves both buttons visible.
bool IsOneOf(const std::string& level, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (level == std::to_string(i)) return true;
  }
  return false;
}

// ShowGuideRole turns the map's touch off and OnNarrationClicked turns it back on; the two calls
// must stay paired or the map stays deaf.
void SetTouchOfMap(bool enabled) {
  SceneWorldMap* map = SceneWorldMap::GetInstance();
  if (map != nullptr && map->GetTouchWorldMap() != nullptr) map->GetTouchWorldMap()->SetTouchEnabled(enabled);
}
}  // namespace

LyrWorldMapGuide* LyrWorldMapGuide::create() { return engine::create<LyrWorldMapGuide>(); }

void LyrWorldMapGuide::SetPopupCheck(std::function<bool()> check) {
  PopupCheck() = check ? std::move(check) : std::function<bool()>(AnyPopupOpen);
}

LyrWorldMapGuide::~LyrWorldMapGuide() { spotlight_.Remove(); }

bool LyrWorldMapGuide::init() {
  if (!Node::init()) return false;
  setName("LyrWorldMapGuide");
  // Either button may stay null: ShowButtons skips it, and without a role button the lesson ends
  // after the narration.
  SceneWorldMap* map = SceneWorldMap::GetInstance();
  engine::Node* root = map != nullptr && map->GetUiWorldMap() != nullptr ? map->GetUiWorldMap()->GetRoot() : nullptr;
  if (root != nullptr) {
    roleButton_ = root->findChildByNameBreadthFirst("btnPlayerRole");
    lotteryButton_ = root->findChildByNameBreadthFirst("btnLottery");
  }
  if (!spotlight_.Build(this)) return false;
  engine::EventListenerTouchOneByOne* l = spotlight_.GetListener();
  // Every touch is claimed, since an unclaimed one would bring no later phases; whether the map
  // gets it too is decided by the swallow flag that OnTouch sets.
  l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    OnTouch(t);
    return true;
  };
  l->onTouchMoved = [this](engine::Touch* t, engine::Event*) { OnTouch(t); };
  l->onTouchEnded = [this](engine::Touch* t, engine::Event*) { OnTouch(t); };
  l->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { OnTouch(t); };
  return true;
}

void LyrWorldMapGuide::onEnter() {
  Node::onEnter();
  spotlight_.SetShown(false);
  spotlight_.GetListener()->setEnabled(false);
  spotlight_.GetListener()->setSwallowTouches(false);
  spotlight_.HideHand();
  ShowButtons();
  UserData* user = Singleton<UserData>::GetInstance();
  UserData::KvMap kvs = user->GetKvs();
  // kvs is a local copy, so the change reaches the profile only through SetKvs. The flag is saved
  // before the lesson starts, so a player who leaves halfway does not see it again.
  if (user->GetCurrentLevel() == "7" && kvs[kFlag] != "True") {
    kvs[kFlag] = "True";
    user->SetKvs(kvs);
    user->Save();
    // Run as an action, the narration is built after onEnter has returned and not in the middle of
    // it.
    runAction(engine::CallFunc::create([this] { ShowGuideRole(); }));
  }
  scheduleUpdate();
  UiTrace::OpenOf(*this);
}

void LyrWorldMapGuide::onExit() {
  if (spotlight_.GetListener() != nullptr) spotlight_.GetListener()->setEnabled(false);
  unscheduleUpdate();
  Node::onExit();
}

void LyrWorldMapGuide::ShowButtons(engine::Node* roleButton, engine::Node* lotteryButton, const std::string& level) {
  // At level "6" both buttons are hidden, at "7" only the lottery button, and at "8" neither.
  if (roleButton != nullptr) roleButton->setVisible(!IsOneOf(level, 1, 6));
  if (lotteryButton != nullptr) lotteryButton->setVisible(!IsOneOf(level, 1, 7));
}

void LyrWorldMapGuide::ShowButtons() {
  ShowButtons(roleButton_, lotteryButton_, Singleton<UserData>::GetInstance()->GetCurrentLevel());
}

void LyrWorldMapGuide::ShowGuideRole() {
  // Without a narration box the lesson goes straight on to the spotlight, as if the box had been
  // tapped.
  if (!narration_.Create()) {
    OnNarrationClicked();
    return;
  }
  const std::string text = Singleton<Multilanguage>::GetInstance()->GetString("guide_worldmap_01", "");
  // The typing time follows the length in bytes: 100 bytes give a duration of 2. Characters stored
  // in several bytes take longer.
  TextTypewrite::StartByDuration(narration_.GetText(), text, static_cast<float>(text.size()) / 50.f);
  narration_.GetRoot()->stopAllActions();
  narration_.SetClickCallback([this] { OnNarrationClicked(); });
  PopupHelper::Popup(narration_.GetMask(), narration_.GetPanel());
  Singleton<Audio>::GetInstance()->Play("NarrationShow");
  SetTouchOfMap(false);
}

void LyrWorldMapGuide::OnNarrationClicked() {
  if (narration_.GetRoot() != nullptr) narration_.Pupdown();
  // Comes before the early return, so the map gets its touch back even when there is no button to
  // light.
  SetTouchOfMap(true);
  if (roleButton_ == nullptr) return;
  guiding_ = true;
  spotlight_.GetListener()->setEnabled(true);
  spotlight_.GetListener()->setSwallowTouches(true);
  spotlight_.SetShown(true);
  engine::Node* parent = roleButton_->getParent();
  // A node's position is in its parent's space, so the parent converts it to the world.
  const engine::Vec2 centre =
      parent != nullptr ? parent->convertToWorldSpace(roleButton_->getPosition()) : roleButton_->getPosition();
  spotlight_.Light(centre, roleButton_->getContentSize().width);
  // The button's own origin in world space is the corner of the allowed rectangle, whereas the
  // light is centred on the button's position.
  const engine::Vec2 corner = roleButton_->convertToWorldSpace({0.f, 0.f});
  allowed_ = {engine::Rect(corner, roleButton_->getContentSize())};
}

bool LyrWorldMapGuide::PassesTouch(const engine::Vec2& worldPoint) const {
  if (PopupCheck() && PopupCheck()()) return true;
  for (const engine::Rect& r : allowed_) {
    if (r.containsPoint(worldPoint)) return true;
  }
  return false;
}

bool LyrWorldMapGuide::OnTouch(engine::Touch* touch) {
  // The flag is worked out afresh for each phase, so a finger that slides off the button is
  // swallowed from then on.
  const bool passes = PassesTouch(touch->getLocation());
  spotlight_.GetListener()->setSwallowTouches(!passes);
  return passes;
}

void LyrWorldMapGuide::update(float) {
  // The lesson steps back while a window stands above the map.
  if (!guiding_) return;
  const bool popup = PopupCheck() && PopupCheck()();
  spotlight_.SetShown(!popup);
  if (spotlight_.GetHand() != nullptr) spotlight_.GetHand()->setVisible(!popup);
}

bool LyrWorldMapGuide::IsSpotlightShown() const {
  return spotlight_.GetOverlay() != nullptr && spotlight_.GetOverlay()->isVisible();
}
