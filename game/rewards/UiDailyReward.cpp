/*
 * Shows a row of reward days and lets the player claim the one in play. Init pairs each day's node
 * with its table row, and Refresh works out from the sign-in store which days are got, open or
 * still closed. A tap goes through RewardClaim::ClaimDay, which decides whether anything is given;
 * the window then plays the result and tells the header. CheckShow can open the window by itself
 * after a short delay, so it guards against the window being closed or shown meanwhile.
 */
#include "rewards/UiDailyReward.h"

#include <map>

#include "app/Audio.h"
#include "entity/ComGrade.h"
#include "common/Singleton.h"
#include "data/NodeUserDataHelper.h"
#include "data/TableDailyReward.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Timeline.h"
#include "engine/ui/Widget.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "player/SaveTextHelper.h"
#include "player/SignIn.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "rewards/RewardClaim.h"
#include "services/StatisticalUmeng.h"
#include "services/UiLanguage.h"

namespace {
void SetEnabled(engine::Node* n, bool on) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) w->setEnabled(on);
}

// A node made from an effect layout, running its own "Show" once.
engine::Node* MakeEffect(const char* layout, const char* name) {
  engine::Node* effect = engine::CSLoader::createNode(layout);
  if (effect == nullptr) return nullptr;
  effect->setName(name);
  if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(layout)) {
    effect->runAction(timeline);
    timeline->play("Show", false);
    effect->setUserObject(timeline);
  }
  return effect;
}
}  // namespace

// --- one day ---------------------------------------------------------------

bool UiDailyReward::Item::Init(engine::Node* node, const CiDailyReward& row) {
  node_ = node;
  row_ = row;
  if (!node_) return false;
  const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(node);
  if (kvg.Has("CsbFilePath")) {
    std::string path = kvg.Get("CsbFilePath");
    // The extension is added when absent: "a/day" becomes "a/day.csb". The length is tested first,
    // because size() - 4 would wrap round on a shorter path.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".csb") != 0) path += ".csb";
    timeline_ = engine::CSLoader::createTimeline(path);
    // The timeline moves only while it runs as an action on the node.
    if (timeline_) node_->runAction(timeline_.get());
  }
  Play("CanGet", true);
  button_ = node_->findChildByNameBreadthFirst("btnGet");
  role_ = node_->findChildByNameBreadthFirst("PlayerRole");
  RefreshRole();
  return true;
}

void UiDailyReward::Item::Play(const std::string& clip, bool loop) {
  // The state is kept even when the day has no timeline to play it.
  state_ = clip;
  if (timeline_) timeline_->play(clip, loop);
}

void UiDailyReward::Item::RefreshRole() {
  if (row_.PlayerRoleId.empty() || !role_) return;
  if (Singleton<UserData>::GetInstance()->GetOwnedRoles().count(row_.PlayerRoleId) != 0) {
    // Owned already: the day gives no role (its currencies still come).
    role_->removeFromParent();
    // A null holder also tells OnClickGet not to offer the role.
    role_ = nullptr;
    return;
  }
  Entity* role = RoleCache::GetInstance()->GetRole(row_.PlayerRoleId);
  if (role == nullptr) return;
  // Holds the figure while it has no parent; leaving its old parent could otherwise drop the last
  // reference before addChild.
  engine::RefPtr<Entity> keep(role);
  role->removeFromParent(false);
  // Shown at grade 1, the grade at which a new role joins the player.
  if (auto* grade = role->FindComponent<ComGrade>()) grade->SetGrade(1);
  if (auto* skeleton = role->FindComponent<ComSkeletonAnimation>()) skeleton->Play("Idle", true);
  role->setPosition(0, 0);
  role_->removeAllChildren();
  role_->addChild(role);
}

void UiDailyReward::Item::ShowCanGet() {
  SetEnabled(button_.get(), true);
  Play("CanGet", true);
  // The lookup by name keeps repeated refreshes from piling up effects.
  if (node_ && node_->getChildByName("effect1") == nullptr)
    if (engine::Node* effect = MakeEffect(kEffect1, "effect1")) node_->addChild(effect);
}

void UiDailyReward::Item::ShowGot() {
  SetEnabled(button_.get(), false);
  Play("Got", true);
  StopEffect1();
}

void UiDailyReward::Item::ShowCannotGet() {
  SetEnabled(button_.get(), false);
  Play("CannotGet", true);
  StopEffect1();
}

void UiDailyReward::Item::ShowGetting() {
  // Set by hand, since this clip needs its end callback in place before it plays and so does not
  // go through Play.
  state_ = "Getting";
  if (timeline_) {
    // Raw: the callback lives in the timeline itself.
    engine::ActionTimeline* timeline = timeline_.get();
    timeline_->setAnimationEndCallFunc("Getting", [timeline] {
      timeline->clearAnimationEndCallFunc("Getting");
      timeline->play("Got", true);
    });
    timeline_->play("Getting", false);
  }
  SetEnabled(button_.get(), false);
  if (node_)
    if (engine::Node* effect = MakeEffect(kEffect2, "effect2")) node_->addChild(effect);
  StopEffect1();
}

void UiDailyReward::Item::StopEffect1() {
  if (!node_) return;
  engine::Node* effect = node_->getChildByName("effect1");
  if (effect == nullptr) return;
  effect->stopAllActions();
  auto stop = [](engine::Node* n) {
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(n)) {
      // Emission ends but the particles in the air live out their time, and then the system
      // removes itself.
      particles->stopSystem();
      particles->setAutoRemoveOnFinish(true);
    }
  };
  // The walk below covers descendants only, so the effect node is handled on its own.
  stop(effect);
  effect->enumerateDescendants([&](engine::Node* n) {
    stop(n);
    return false;
  });
  // Renamed, so a later ShowCanGet makes a fresh one while this one fades.
  effect->setName("effect1_done");
}

// --- the window ------------------------------------------------------------

UiDailyReward::UiDailyReward() { m_LayoutFile = kLayout; }

UiDailyReward::~UiDailyReward() = default;

bool UiDailyReward::PastLevelThree() {
  // Level "4" is the first to pass; text that is not a number counts as 0 and does not.
  return SaveTextHelper::ToInt(Singleton<UserData>::GetInstance()->GetCurrentLevel().c_str()) > 3;
}

void UiDailyReward::Init() {
  UiLanguage::EnsureChosen();
  UiBasePopup::Init();
  // Emptied first, so a second Init does not add the days twice.
  items_.clear();
  const TableDailyReward& table = *TableDailyReward::GetInstance();
  for (int i = 0; i < kDays; ++i) {
    // Nodes count from 1 and table rows from 0: i = 0 pairs "Day_1" with row "0".
    engine::Node* node = Find("Day_" + std::to_string(i + 1));
    CiDailyReward row;
    if (const CiDailyReward* found = table.Find(std::to_string(i))) row = *found;
    else engine::logError("rewards", "the DailyReward table has no row \"" + std::to_string(i) + "\"");
    auto item = std::make_unique<Item>();
    item->Init(node, row);
    if (engine::Node* button = item->GetButton()) BindClick(button, [this, i] { OnClickGet(i); });
    // Added even when the node or the row was not found, so the position in items_ stays equal to
    // the day index used by Refresh and OnClickGet.
    items_.push_back(std::move(item));
  }
  switcher_.Clear();
  switcher_.AddByRoot(m_Root);
}

void UiDailyReward::Show() {
  if (!m_Root) return;
  // CheckShow hides the root while it waits, so it has to be made visible here.
  m_Root->setVisible(true);
  UiBasePopup::Show();
  AnnounceOpen();
}

void UiDailyReward::Refresh() {
  // Empty before Init and after a close, when there is nothing to draw.
  if (items_.empty()) return;
  UserDataKv& kv = *Singleton<UserDataKv>::GetInstance();
  const bool signedToday = SignIn().HasTodaySign(kv);
  const int d = RewardClaim::DayInPlay(RewardClaim::SignInCount(kv), signedToday);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    Item& item = *items_[i];
    // With 3 sign-ins and today unsigned, d is 3: days 1 to 3 are got, day 4 is open and later
    // ones are closed. After signing, 4 - 1 is still 3, so day 4 turns to got and day 5 stays
    // closed.
    if (i < d) item.ShowGot();
    else if (i > d) item.ShowCannotGet();
    else if (signedToday) item.ShowGot();
    else item.ShowCanGet();
  }
  switcher_.Refresh();
}

void UiDailyReward::OnClickGet(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  Item& item = *items_[index];
  // The claim comes before any visual change, because its result decides what is shown.
  const RewardClaim::DayResult result = RewardClaim::ClaimDay(item.GetRow(), item.GetRoleHolder() != nullptr);
  // Only a sign-in made now gives the day: a second tap, a stale window or
  // a clock set back gets nothing.
  if (!result.claimed) {
    Refresh();
    return;
  }
  Singleton<Audio>::GetInstance()->Play("DailyRewardGet");
  // Used in place of Refresh, which would jump straight to the "Got" clip.
  item.ShowGetting();
  Singleton<StatisticalUmeng>::GetInstance()->event(
      "GetDailyReward", std::map<std::string, std::string>{{"Day", std::to_string(index + 1)}});
  if (result.roleGiven)
    if (engine::Node* holder = item.GetRoleHolder()) {
      // When RefreshRole placed a figure it is the holder's only child, as the holder was cleared
      // before.
      if (!holder->getChildren().empty()) holder->getChildren().front()->removeFromParent(false);
      item.ForgetRoleHolder();
    }
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshHeaderByRolling");
  // Stays last: a callback that closes the window clears items_, and item would dangle in any line
  // after it.
  if (claimed_) claimed_();
}

bool UiDailyReward::CheckShow() {
  if (SignIn().HasTodaySign() || !PastLevelThree() || !autoShow_) return false;
  // Spent before the checks below, so a missing scene or a failed Create uses up the attempt as
  // well.
  autoShow_ = false;
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr || !Create()) return false;
  // Built now but kept hidden until the delay has passed.
  m_Root->setVisible(false);
  Refresh();
  // The delayed action belongs to the scene and can outlast the window, so the token is tested
  // before this is touched.
  std::weak_ptr<const void> life = GetLifeToken();
  scene->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([this, life] {
    // Opened by hand meanwhile: already on screen.
    if (!life.expired() && m_Root && !m_Root->isVisible()) Show();
  })));
  return true;
}

void UiDailyReward::OnClickClose() {
  // With the days gone, a late Refresh or tap stops at its own range check.
  items_.clear();
  UiBasePopup::OnClickClose();
}

void UiDailyReward::Detach() {
  // The switcher was filled from m_Root, so it is emptied before the base class detaches.
  switcher_.Clear();
  UiBasePopup::Detach();
}
