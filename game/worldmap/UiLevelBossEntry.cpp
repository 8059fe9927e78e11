/*
 * Runs the boss button and the rule of one free entry a day. CheckShow attaches or detaches the
 * button by the player's current level, and a click leads through IsFreeEnter to ShowStart.
 * Opening the window counts nothing; RecordEntry does that when it is called, and the next
 * IsFreeEnter reads the stored count. The rules themselves are static functions that take the
 * counts and the date as arguments, so they work without the store or the clock.
 */
#include "worldmap/UiLevelBossEntry.h"

#include <cstdio>
#include <cstdlib>

#include "board/ConfiguratorLevelData.h"
#include "common/GameClock.h"
#include "common/Singleton.h"
#include "engine/CSLoader.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "player/UserDataKv2.h"
#include "worldmap/UiLevelStart.h"

namespace {
// "y.mm.dd" as a number that orders like the dates; -1 when it is none.
long DateKey(const std::string& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c catches trailing text: "2015.01.09" fills three fields and gives 20150109, while
  // "2015.01.09x" fills four and gives -1.
  if (std::sscanf(date.c_str(), "%d.%d.%d%c", &y, &m, &d, &tail) != 3) return -1;
  return static_cast<long>(y) * 10000L + m * 100L + d;
}
}  // namespace

// The button may live on in the scene, and its click handler captures this.
UiLevelBossEntry::~UiLevelBossEntry() {
  if (m_Button) {
    if (auto* region = dynamic_cast<engine::ui::Widget*>(m_Button->findChildByNameBreadthFirst("ClickRegion")))
      region->addClickEventListener(nullptr);
  }
}

std::string UiLevelBossEntry::Today() {
  const std::tm t = GameClock::UtcTime(GameClock::Now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%.2d.%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buf;
}

// An id that does not start with a number reads as 0, so the button is hidden for it.
bool UiLevelBossEntry::ShowsFor(const std::string& currentLevel) { return std::atoi(currentLevel.c_str()) >= 20; }

bool UiLevelBossEntry::IsFreeEnter(const Counts& counts, const std::string& today) {
  const long now = DateKey(today);
  for (const auto& [date, count] : counts) {
    if (count <= 0) continue;
    if (date == today) return false;
    // An entry dated after today: the clock was set back.
    const long key = DateKey(date);
    // If today cannot be parsed, now is -1 and every valid date would look later; the second test
    // prevents that.
    if (key > now && now >= 0) return false;
  }
  return true;
}

bool UiLevelBossEntry::IsFreeEnter() {
  const auto& maps = Singleton<UserDataKv2>::GetInstance()->Data().MapStringIntMap;
  auto it = maps.find(kStoreKey);
  return IsFreeEnter(it == maps.end() ? Counts{} : it->second, Today());
}

// The result holds just today's entry, so past dates drop out and the map does not grow. From
// {"2015.01.08": 1} on 2015.01.09 it gives {"2015.01.09": 1}, and a second entry that day gives 2.
UiLevelBossEntry::Counts UiLevelBossEntry::Recorded(const Counts& counts, const std::string& today) {
  const long now = DateKey(today);
  // A later date stays: going back in time must not free the entry again.
  for (const auto& [date, count] : counts) {
    if (DateKey(date) > now && now >= 0 && count > 0) return counts;
  }
  auto it = counts.find(today);
  const int n = it == counts.end() ? 0 : it->second;
  return Counts{{today, n + 1}};
}

void UiLevelBossEntry::RecordEntry() {
  UserDataKv2* store = Singleton<UserDataKv2>::GetInstance();
  auto& maps = store->Data().MapStringIntMap;
  // The index creates an empty map on the first entry ever, which Recorded turns into a count of
  // 1.
  maps[kStoreKey] = Recorded(maps[kStoreKey], Today());
  if (!store->Save()) engine::logError("worldmap", "the boss entry count could not be saved");
}

void UiLevelBossEntry::Init(engine::Node* menuRoot) {
  m_Button = menuRoot != nullptr ? menuRoot->findChildByNameBreadthFirst("btnLevelBoss") : nullptr;
  if (!m_Button) return;
  // Remembered because CheckShow takes the button out of the tree and later needs the place to put
  // it back.
  m_Parent = m_Button->getParent();
  if (auto* region = dynamic_cast<engine::ui::Widget*>(m_Button->findChildByNameBreadthFirst("ClickRegion")))
    region->addClickEventListener([this](engine::Ref*) { OnClick(); });
  m_Timeline = engine::CSLoader::createTimeline(kTimelineFile);
  if (m_Timeline) {
    m_Button->runAction(m_Timeline.get());
    m_Timeline->play("Show", true);
  }
}

void UiLevelBossEntry::CheckShow() {
  if (!m_Button) return;
  if (!ShowsFor(Singleton<UserData>::GetInstance()->GetCurrentLevel())) {
    // Removing without cleanup keeps the button's running timeline, and m_Button keeps the node
    // alive, so adding it back is enough to show it again.
    if (m_Button->getParent() != nullptr) m_Button->removeFromParentAndCleanup(false);
  } else if (m_Button->getParent() == nullptr && m_Parent) {
    m_Parent->addChild(m_Button.get(), -1);
  }
}

void UiLevelBossEntry::onExit() {
  if (m_Button && m_Button->getParent() != nullptr) m_Button->removeFromParentAndCleanup(false);
}

void UiLevelBossEntry::OnClick() {
  if (m_Timeline) {
    engine::ActionTimeline* timeline = m_Timeline.get();
    // The timeline stores this callback itself, so it captures a plain pointer; a counted one
    // would make the timeline keep itself alive.
    timeline->setAnimationEndCallFunc("Click", [timeline] { timeline->play("Show", false); });
    timeline->play("Click", false);
  }
  // The click animation plays either way; once the day's entry is used, nothing opens.
  if (IsFreeEnter()) ShowStart();
}

void UiLevelBossEntry::ShowStart() {
  // The level has to be configured before the window refreshes, and the window stays shut if that
  // fails.
  if (!ConfiguratorLevelData::ConfigLevel("Boss")) return;
  if (UiLevelStart* start = UiLevelStart::GetInstance()) {
    start->Refresh();
    start->Show();
  }
}
