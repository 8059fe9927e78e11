/*
 * Connects the map's main interface to its scene: buttons, header, reward windows and the entries
 * that open them. The state sits in an Impl node added as a child; init finds "UiMain" below the
 * scene and sets things up once. onEnter then repeats the refreshes, checks for popups and starts
 * a one-second timer for the slot machine's countdown. A "RefreshWorldMapEntries" event refreshes
 * the entries from elsewhere in the program.
 */
#include "worldmap/UiWorldMap.h"

#include <cstdio>
#include <memory>

#include "app/Audio.h"
#include "app/SceneNavigator.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/LanguageSwitcher.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/CSLoader.h"
#include "engine/Timeline.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "console/AppConsole.h"
#include "growth/UpgradeTest.h"
#include "player/TimeLimiterSlotMachine.h"
#include "rewards/UiDailyReward.h"
#include "rewards/UiDailyRewardEntry.h"
#include "rewards/UiSlotMachine.h"
#include "settings/UiRating.h"
#include "settings/UiSettings.h"
#include "worldmap/UiHeader.h"
#include "worldmap/UiLevelBossEntry.h"

namespace {
constexpr const char* kSlotKey = "updateSlotMachine";

// A press on a button whose scene or window another part of the game brings.
void NotYet(const std::string& what) {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  engine::logInfo("worldmap", what + " is not in the game yet; the press is ignored");
}
}  // namespace

// Holds the found nodes and the windows. As a node itself it is kept by its parent's child list
// once added.
class UiWorldMap::Impl : public engine::Node {
 public:
  engine::RefPtr<engine::Node> root;
  UiHeader header;
  UiLevelBossEntry boss;
  UiDailyReward daily;
  UiDailyRewardEntry dailyEntry;
  UiSlotMachine slot;
  LanguageSwitcher language;
  // The widgets given a listener by Wire, remembered so that the destructor can take the listeners
  // off again.
  std::vector<engine::RefPtr<engine::ui::Widget>> wired;
  engine::RefPtr<engine::EventListener> entriesListener;
  engine::RefPtr<engine::Node> slotText, hint;

  engine::Node* Find(const char* name) const { return root ? root->findChildByNameBreadthFirst(name) : nullptr; }

  // A name the layout lacks, or one that is not a widget, is passed over, so a layout may leave
  // buttons out.
  void Wire(const char* name, std::function<void()> fn) {
    auto* w = dynamic_cast<engine::ui::Widget*>(Find(name));
    if (w == nullptr) return;
    w->addClickEventListener([fn](engine::Ref*) { fn(); });
    wired.emplace_back(w);
  }

  // The scene's widgets and the event dispatcher can outlive this node, and their callbacks point
  // back into the map interface, so both are released here.
  ~Impl() override {
    for (auto& w : wired) w->addClickEventListener(nullptr);
    if (entriesListener && entriesListener->isRegistered())
      engine::Director::getInstance()->getEventDispatcher()->removeEventListener(entriesListener.get());
  }
};

// Hours appear from 3600 seconds on: 3599 gives "59:59" and 3725 gives "01:02:05". Negative input
// counts as 0 and gives "00:00". Hours are not wrapped into days, so 90000 gives "25:00:00".
std::string UiWorldMap::FormatCountdown(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  if (seconds >= 3600)
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

UiWorldMap* UiWorldMap::create(engine::Node* scene) { return engine::create<UiWorldMap>(scene); }

bool UiWorldMap::init(engine::Node* scene) {
  if (!engine::Node::init()) return false;
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  InstanceGlobalAccess<UiWorldMap>::SetInstance(this);
  Impl& m = *impl_;
  m.root = scene != nullptr ? scene->findChildByNameBreadthFirst("UiMain") : nullptr;
  // Without "UiMain" there is nothing to wire, and init fails.
  if (!m.root) return false;

  m.Wire("btnSettings", [] { UiSettings::Open(); });
  m.Wire("btnLottery", [] {
    Singleton<Audio>::GetInstance()->Play("ClickButton");
    if (!SceneNavigator::Get().GoToLottery()) engine::logInfo("worldmap", "the lottery is not in the game yet; the press is ignored");
  });
  m.Wire("btnPlayerRole", [] {
    Singleton<Audio>::GetInstance()->Play("ClickButton");
    if (!SceneNavigator::Get().GoToRoleGrowth()) NotYet("the role growth");
  });
  m.Wire("btnSlotMachine", [this] { OpenSlotMachine(); });
  m.Wire("btnLogin", [] {});  // the social share menu does nothing
  m.Wire("btnConsole", [] { AppConsole::Show(); });
  if (engine::Node* console = m.Find("btnConsole")) console->setVisible(Singleton<CfgGeneral>::GetInstance()->ShowConsole);
  for (const char* hidden : {"btnBulletin", "btnMoreGames"})
    if (engine::Node* n = m.Find(hidden)) n->setVisible(false);

  m.header.InitByRoot(m.root.get());
  m.header.RefreshUi();
  // The header's two growth material groups are not shown on the map; either may be missing.
  for (engine::Node* n : {m.header.GetRootGrowthMaterial1(), m.header.GetRootGrowthMaterial2()})
    if (n != nullptr) n->setVisible(false);

  m.boss.Init(m.root.get());
  // The entry's button opens the window; a claim there refreshes the entry.
  m.dailyEntry.Init(m.root.get());
  m.dailyEntry.SetClickCallback([this] { OpenDailyReward(); });
  // The callback refers to the Impl that owns the daily window itself, so the two go together.
  m.daily.SetClaimedCallback([&m] { m.dailyEntry.Refresh(); });
  m.slot.SetParent(m.root.get());
  m.slot.SetCloseCallback([] { UiRating::CheckShowOnSlotMachine(); });
  // Both lookups come before the refreshes below, which return early for a null text or hint.
  if (engine::Node* slot = m.Find("btnSlotMachine")) m.slotText = slot->findChildByNameBreadthFirst("txt");
  if (engine::Node* role = m.Find("btnPlayerRole")) m.hint = role->findChildByNameBreadthFirst("Hint");

  RefreshUi();
  updateSlotMachine();
  m.language.Init(m.root.get());
  // Kept in a member because the callback holds `this` and the destructor has to remove it.
  m.entriesListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "RefreshWorldMapEntries", [this](engine::EventCustom*) { RefreshEntries(); });
  return true;
}

UiWorldMap::~UiWorldMap() { InstanceGlobalAccess<UiWorldMap>::ClearInstance(this); }

// Runs at every entry, so changes made while another scene was up, such as the language or the
// owned roles, show on return.
void UiWorldMap::onEnter() {
  engine::Node::onEnter();
  impl_->language.Refresh();
  RefreshUi();
  RefreshEntries();
  CheckPopup();
  // Called once directly, since the timer first fires after a second and the label would show an
  // old time until then.
  updateSlotMachine();
  schedule([this](float) { updateSlotMachine(); }, 1.0f, kSlotKey);
}

void UiWorldMap::onExit() {
  // The boss entry is a plain member of Impl and not an added child, so its exit is passed on by
  // hand.
  impl_->boss.onExit();
  engine::Node::onExit();
}

engine::Node* UiWorldMap::GetRoot() const { return impl_->root.get(); }
UiHeader& UiWorldMap::GetHeader() { return impl_->header; }
UiLevelBossEntry& UiWorldMap::GetBossEntry() { return impl_->boss; }

void UiWorldMap::RefreshUi() {
  impl_->header.RefreshUi();
  impl_->header.StartRefreshEnergy();
  RefreshUpdateableHint();
}

void UiWorldMap::RefreshEntries() {
  impl_->dailyEntry.CheckShow();
  impl_->boss.CheckShow();
  UiSlotMachine::CheckEntry(impl_->root.get());
}

// Shows a badge with the number of upgrades now possible, and hides it at zero.
void UiWorldMap::RefreshUpdateableHint() {
  engine::Node* hint = impl_->hint.get();
  if (hint == nullptr) return;
  // RefreshUi calls this again and again; without the removal the badges would pile up.
  hint->removeAllChildren();
  const size_t n = UpgradeTest::GetUpgradeable().size();
  hint->setVisible(n >= 1);
  if (n < 1) return;
  // This layout lives outside the studio folder.
  const char* kHint = "animations/miscellaneous/upgradeable_hint/upgradeable_hint.csb";
  engine::Node* badge = engine::CSLoader::createNode(kHint);
  if (badge == nullptr) return;
  hint->addChild(badge);
  // Without a timeline the badge still appears, just without movement.
  if (auto* timeline = engine::CSLoader::createTimeline(kHint)) {
    timeline->setTag(1234);
    badge->runAction(timeline);
    timeline->play("Show", true);
  }
  if (auto* text = dynamic_cast<engine::ui::Text*>(badge->findChildByNameBreadthFirst("txt")))
    text->setString(std::to_string(n));
}

void UiWorldMap::CheckPopup() {
  UiRating::CheckShowOnWorldMap();
  impl_->daily.CheckShow();
  impl_->slot.CheckShow();
}

// Create has to succeed before the window can be refreshed and shown; its failure is passed on as
// false.
bool UiWorldMap::OpenDailyReward() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  UiDailyReward& daily = impl_->daily;
  if (!daily.Create()) return false;
  daily.Refresh();
  daily.Show();
  return true;
}

bool UiWorldMap::OpenSlotMachine() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  return impl_->slot.Popup();
}

UiDailyReward& UiWorldMap::GetDailyReward() { return impl_->daily; }
UiDailyRewardEntry& UiWorldMap::GetDailyRewardEntry() { return impl_->dailyEntry; }
UiSlotMachine& UiWorldMap::GetSlotMachine() { return impl_->slot; }

// Runs at setup, on entry and then each second. Update returning true ends the countdown and hides
// the label; otherwise the time left is written anew. Without the label it returns before it
// touches the limiter.
void UiWorldMap::updateSlotMachine() {
  auto* text = dynamic_cast<engine::ui::Text*>(impl_->slotText.get());
  if (text == nullptr) return;
  TimeLimiterSlotMachine* limiter = Singleton<TimeLimiterSlotMachine>::GetInstance();
  if (limiter->Update()) {
    text->setVisible(false);
    return;
  }
  text->setVisible(true);
  text->setString(FormatCountdown(limiter->GetLeftSeconds()));
}
