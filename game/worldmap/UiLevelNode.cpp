/*
 * Turns the nodes of a loaded map layout into a sorted list of level records, paints the records
 * from the profile and answers taps on them. Init fills the list and builds the indicator; Refresh
 * then picks the state picture that shows and hangs the indicator on the current level. Click
 * reads that same visibility through HitTest, so with the level limit it judges by the last
 * Refresh. The two windows are borrowed pointers and may be null.
 */
#include "worldmap/UiLevelNode.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>

#include "app/Audio.h"
#include "board/ConfiguratorLevelData.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/NodeUserDataHelper.h"
#include "data/TableLevelEnterCondition.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelStart.h"

namespace {
engine::Node* FindBreadthFirst(engine::Node* root, const std::string& name) {
  return root != nullptr ? root->findChildByNameBreadthFirst(name) : nullptr;
}

// Shown when it and every ancestor up to the scene are.
bool IsShown(const engine::Node* node) {
  for (const engine::Node* n = node; n != nullptr; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}
}  // namespace

// strtol skips leading blanks and takes a sign, so " 7" and "-3" pass, while "7a" and "" fail. A
// failure leaves `out` at 0.
bool UiLevelNode::ParseOrder(const std::string& text, int& out) {
  out = 0;
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The int bounds matter where long is wider: 3000000000 fits a 64-bit long but not an int.
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Ids compare as text, so with equal orders "10" comes before "9". The stable sort keeps two nodes
// with the same order and id as they were found.
void UiLevelNode::Sort(std::vector<LevelInfo>& infos) {
  std::stable_sort(infos.begin(), infos.end(), [](const LevelInfo& a, const LevelInfo& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.levelId < b.levelId;
  });
}

std::vector<UiLevelNode::LevelInfo> UiLevelNode::Collect(engine::Node* panel, bool showTestLevels,
                                                         std::vector<std::string>* errors) {
  std::vector<LevelInfo> infos;
  if (panel == nullptr) return infos;
  std::vector<engine::Node*> nodes;
  panel->enumerateDescendants([&](engine::Node* n) {
    nodes.push_back(n);
    return false;
  });
  // The nodes are gathered first and handled after the walk, so label changes and message boxes
  // happen outside the traversal.
  for (engine::Node* node : nodes) {
    const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(node);
    if (!kvg.Has("LevelId")) continue;
    LevelInfo info;
    info.levelId = kvg.Get("LevelId");
    const std::string orderText = kvg.Get("Order");
    // A bad or empty Order is reported, but the level stays in the list with order 0 and can still
    // be tapped.
    if (!ParseOrder(orderText, info.order)) {
      const std::string message = "level node " + node->getName() + " (LevelId \"" + info.levelId +
                                  "\") has an Order that is not a whole number: \"" + orderText + "\"";
      InformationBox::Show(message);
      if (errors != nullptr) errors->push_back(message);
    }
    info.node = node;
    // A picture the layout lacks stays null here; Refresh and HitTest test for that.
    info.passed = FindBreadthFirst(node, "Passed");
    info.nonpassed = FindBreadthFirst(node, "Nonpassed");
    info.current = FindBreadthFirst(node, "Current");
    info.panel = FindBreadthFirst(node, "Panel");
    info.text = FindBreadthFirst(node, "Text");
    if (auto* label = dynamic_cast<engine::ui::Text*>(info.text.get())) {
      // Without a "Text" property the label shows the raw Order text, even one that did not parse.
      const std::string text = kvg.Get("Text");
      label->setString(text.empty() ? orderText : text);
    }
    // Nodes not marked "True" keep the visibility the layout gave them. A hidden test level stays
    // in the list, and HitTest passes over it.
    if (kvg.Get("IsTest") == "True") node->setVisible(showTestLevels);
    infos.push_back(std::move(info));
  }
  Sort(infos);
  return infos;
}

void UiLevelNode::Init(engine::Node* panel) {
  m_Infos = Collect(panel, Singleton<CfgGeneral>::GetInstance()->ShowTestLevels, nullptr);
  InitLevelIndicator();
}

// The indicator has no parent yet. It waits far off the map until Refresh adds it to the current
// level's node and moves it to that node's origin.
void UiLevelNode::InitLevelIndicator() {
  m_Indicator = engine::CSLoader::createNode(kIndicatorFile);
  m_IndicatorTimeline = engine::CSLoader::createTimeline(kIndicatorFile);
  if (!m_Indicator) return;
  if (m_IndicatorTimeline) {
    m_Indicator->runAction(m_IndicatorTimeline.get());
    m_IndicatorTimeline->play("Show", true);
  }
  m_Indicator->setPosition(engine::Vec2(-1000, -1000));
  m_Indicator->setLocalZOrder(-1);
}

// No cleanup, so the looping timeline stays attached to the indicator and goes on when Refresh
// adds it to a node again.
void UiLevelNode::DetachIndicator() {
  if (m_Indicator && m_Indicator->getParent() != nullptr) m_Indicator->removeFromParentAndCleanup(false);
}

// The pointer leads into m_Infos and is good until Init replaces the list. An unknown id gives
// null.
const UiLevelNode::LevelInfo* UiLevelNode::GetLevelInfo(const std::string& levelId) const {
  for (const LevelInfo& info : m_Infos)
    if (info.levelId == levelId) return &info;
  return nullptr;
}

void UiLevelNode::Refresh() {
  const UserData* profile = Singleton<UserData>::GetInstance();
  const std::string& current = profile->GetCurrentLevel();
  const auto& passed = profile->GetPassedLevels();
  auto show = [](const engine::RefPtr<engine::Node>& n, bool v) {
    if (n) n->setVisible(v);
  };
  for (LevelInfo& info : m_Infos) {
    // The current level is tested before the passed ones, so a passed level that is being played
    // again shows as current.
    if (info.levelId == current) {
      show(info.nonpassed, false);
      show(info.passed, false);
      show(info.current, true);
      if (m_Indicator) {
        engine::RefPtr<engine::Node> keep = m_Indicator;
        if (m_Indicator->getParent() != info.node.get()) {
          // A node has one parent at a time, so the indicator leaves its old level before it joins
          // the new one.
          if (m_Indicator->getParent() != nullptr) m_Indicator->removeFromParentAndCleanup(false);
          info.node->addChild(m_Indicator.get(), -1);
        }
        m_Indicator->setPosition(engine::Vec2());
      }
    } else if (passed.count(info.levelId) != 0) {
      show(info.nonpassed, false);
      show(info.passed, true);
      show(info.current, false);
    } else {
      show(info.nonpassed, true);
      show(info.passed, false);
      show(info.current, false);
    }
  }
}

const UiLevelNode::LevelInfo* UiLevelNode::HitTest(const std::vector<LevelInfo>& infos, const engine::Vec2& location,
                                                   bool levelLimit) {
  for (const LevelInfo& info : infos) {
    if (!info.panel || !IsShown(info.node.get())) continue;
    // The tap is compared in the panel's own space, so the map's scroll and scale need no handling
    // here. The edges count: on a 100 by 80 panel (100, 80) hits and (101, 80) misses.
    const engine::Vec2 p = info.panel->convertToNodeSpace(location);
    const engine::Size& size = info.panel->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
    // With the limit, unreached levels are passed over.
    if (levelLimit && info.nonpassed && info.nonpassed->isVisible()) continue;
    return &info;
  }
  return nullptr;
}

// A level without a row, or whose row asks for nothing, is open to everyone. Otherwise the answer
// stays true until the id is among the profile's unlocked levels.
bool UiLevelNode::NeedsCondition(const std::string& levelId) {
  const CiLevelEnterCondition* row = TableLevelEnterCondition::GetInstance()->Find(levelId);
  if (row == nullptr) return false;
  if (row->ConditionRoleTotal == 0 && row->ConditionGradeRoleTotal == 0 && row->ConditionGrade == 0) return false;
  return Singleton<UserData>::GetInstance()->GetUnlockedLevels().count(levelId) == 0;
}

bool UiLevelNode::Click(const engine::Vec2& location) {
  const LevelInfo* hit = HitTest(m_Infos, location, Singleton<CfgGeneral>::GetInstance()->LevelLimit);
  if (hit == nullptr) return false;
  // While the start window is visible the map ignores taps, so the level under it cannot change.
  if (m_Start != nullptr && m_Start->GetRoot() != nullptr && m_Start->GetRoot()->isVisible()) return false;
  // A node whose level has no row opens nothing (ConfigLevel reports it).
  if (!ConfiguratorLevelData::ConfigLevel(hit->levelId)) return false;
  engine::Node* node = hit->node.get();
  // The tag finds a bounce still running from an earlier tap. Stopping it keeps two scalings from
  // fighting, and the new one ends at scale 1.0 whatever size the old one left.
  node->stopActionByTag(4711);
  auto* bounce = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.5f), engine::ScaleTo::create(0.05f, 1.0f));
  bounce->setTag(4711);
  node->runAction(bounce);
  Singleton<Audio>::GetInstance()->Play("ClickLevelNode");
  if (!NeedsCondition(hit->levelId)) {
    if (m_Start != nullptr) {
      // Refresh takes no level id and reads the shared GameState instead, so ConfigLevel has to
      // come first.
      m_Start->Refresh();
      m_Start->Show();
    }
    return true;
  }
  if (m_Condition != nullptr) m_Condition->Open();
  return true;
}
