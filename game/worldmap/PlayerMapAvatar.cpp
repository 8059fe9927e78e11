/*
 * Moves the avatar through a chain of timeline clips: Idle, ReadyToMove, Jump, Arrive and Idle
 * again. MoveTo waits and plays the take-off, whose end starts DoMoveTo; the hop's end calls
 * OnFinishMove, which plays the landing. Init must come first, since the other steps do nothing
 * useful without the node and its timeline. Level positions are looked up through the level nodes
 * handed in from outside.
 */
#include "worldmap/PlayerMapAvatar.h"

#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "worldmap/UiLevelNode.h"

namespace {
constexpr const char* kDelayKey = "PlayerMapAvatar::ReadyToMove";
}

PlayerMapAvatar::EntryPlan PlayerMapAvatar::PlanEntry(const std::string& levelBefore, const std::string& current) {
  // No level before, or the same one, means no hop. Before "12" and current "13" shows the avatar
  // on "12" and moves it to "13".
  if (levelBefore.empty() || levelBefore == current) return {current, ""};
  return {levelBefore, current};
}

bool PlayerMapAvatar::OpensStartAfterHop(const std::string& lotteryExit, const std::string& current) {
  return lotteryExit == "Next" && current != "7";
}

PlayerMapAvatar::~PlayerMapAvatar() {
  // The end callbacks, the delayed start and the hop all hold a bare pointer to this object, and
  // the node or timeline may outlive it through other references.
  if (m_Timeline) {
    m_Timeline->clearAnimationEndCallFunc("ReadyToMove");
    m_Timeline->clearAnimationEndCallFunc("Arrive");
  }
  if (m_Avatar) {
    m_Avatar->unschedule(kDelayKey);
    m_Avatar->stopActionByTag(kHopTag);
  }
}

engine::Node* PlayerMapAvatar::LevelNode(const std::string& levelId) const {
  const UiLevelNode::LevelInfo* info = m_Nodes != nullptr ? m_Nodes->GetLevelInfo(levelId) : nullptr;
  return info != nullptr ? info->node.get() : nullptr;
}

void PlayerMapAvatar::Init() {
  m_Avatar = engine::CSLoader::createNode(kLayoutFile);
  m_Timeline = engine::CSLoader::createTimeline(kLayoutFile);
  if (!m_Avatar || !m_Timeline) return;
  m_Avatar->runAction(m_Timeline.get());
  m_Timeline->play("Idle", true);
}

void PlayerMapAvatar::Detach() {
  // Taken out without cleanup, so its running actions are kept for the next ShowAt; m_Avatar keeps
  // the node alive meanwhile.
  if (m_Avatar && m_Avatar->getParent() != nullptr) m_Avatar->removeFromParentAndCleanup(false);
}

void PlayerMapAvatar::ShowAt(const std::string& levelId) {
  engine::Node* node = LevelNode(levelId);
  if (!m_Avatar || node == nullptr || node->getParent() == nullptr) return;
  Detach();
  m_Avatar->setLocalZOrder(1);
  node->getParent()->addChild(m_Avatar.get(), 1);
  m_Avatar->setPosition(node->getPosition());
}

void PlayerMapAvatar::MoveTo(const std::string& levelId, float delay) {
  if (!m_Avatar || !m_Timeline) return;
  m_Avatar->stopActionByTag(kHopTag);
  // Set before the delay, so IsMoving covers the wait and the take-off as well as the hop.
  m_Moving = true;
  m_Timeline->setAnimationEndCallFunc("ReadyToMove", [this, levelId] {
    m_Timeline->clearAnimationEndCallFunc("ReadyToMove");
    DoMoveTo(levelId);
  });
  m_Avatar->scheduleOnce([this](float) { m_Timeline->play("ReadyToMove", false); }, delay, kDelayKey);
}

void PlayerMapAvatar::DoMoveTo(const std::string& levelId) {
  engine::Node* node = LevelNode(levelId);
  if (!m_Avatar || !m_Timeline || node == nullptr) {
    // An unknown level ends the move where the avatar stands, and m_FinishedCallback is not
    // called.
    m_Moving = false;
    return;
  }
  engine::Vec2 target = node->getPosition();
  // The avatar may stand under another parent than the target node.
  if (node->getParent() != nullptr && m_Avatar->getParent() != nullptr && node->getParent() != m_Avatar->getParent())
    target = m_Avatar->getParent()->convertToNodeSpace(node->getParent()->convertToWorldSpace(target));
  const engine::AnimationInfo jump = m_Timeline->getAnimationInfo("Jump");
  // The hop lasts as long as the clip at 60 frames a second: a clip from frame 10 to 40 gives 0.5
  // seconds.
  const float duration = static_cast<float>(jump.endIndex - jump.startIndex) / 60.f;
  m_Timeline->play("Jump", false);
  auto* hop = engine::Sequence::create(engine::MoveTo::create(duration, target), engine::CallFunc::create([this] { OnFinishMove(); }));
  hop->setTag(kHopTag);
  m_Avatar->runAction(hop);
}

void PlayerMapAvatar::OnFinishMove() {
  m_Moving = false;
  if (m_Timeline) {
    m_Timeline->setAnimationEndCallFunc("Arrive", [this] {
      m_Timeline->clearAnimationEndCallFunc("Arrive");
      m_Timeline->play("Idle", true);
    });
    m_Timeline->play("Arrive", false);
  }
  // Called as the landing clip starts, not when it ends, so the avatar may still be landing while
  // the callback runs.
  if (m_FinishedCallback) m_FinishedCallback();
}
