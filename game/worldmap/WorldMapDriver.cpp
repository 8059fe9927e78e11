/*
 * Drives the map by running the director's frames by hand, so a whole trip into a level happens
 * inside one call. EnterLevel clears popups, scrolls to the level's node and taps it, then either
 * unlocks the gate and goes round again or presses the start button. Taps that open or close a
 * window are followed by enough frames for it to settle before the next step looks at it.
 * WaitForMap belongs before EnterLevel, which gives up at once when the map is not the running
 * scene.
 */
#include "worldmap/WorldMapDriver.h"

#include "app/SceneTransition.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "data/TableLevelEnterCondition.h"
#include "engine/Director.h"
#include "player/UserData.h"
#include "worldmap/PlayerMapAvatar.h"
#include "worldmap/SceneWorldMap.h"
#include "worldmap/TouchWorldMap.h"
#include "worldmap/UiLevelEnterCondition.h"
#include "worldmap/UiLevelNode.h"
#include "worldmap/UiLevelStart.h"

namespace {
// A queued next scene also gives null, because the map is then about to be replaced.
SceneWorldMap* RunningMap() {
  SceneWorldMap* map = SceneWorldMap::GetInstance();
  engine::Director* director = engine::Director::getInstance();
  return map != nullptr && director->getRunningScene() == map && director->getNextScene() == nullptr ? map : nullptr;
}

void Frames(float frameSeconds, int n) {
  for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(frameSeconds);
}

// Enough frames for a pop animation to settle.
int SettleFrames(float frameSeconds) { return static_cast<int>(0.6f / frameSeconds) + 1; }

// Windows that open by themselves on the map (the daily reward, the slot
// machine, the rating prompt) are answered as a player would: take what is
// offered, then close. The map opens them a moment after it shows.
void AnswerPopups(float frameSeconds, bool wait) {
  // The cast rounds down and the extra frame makes up for it: at 0.25 s a frame, 1.2 / 0.25 = 4.8
  // becomes 4 + 1 = 5 frames, or 1.25 s.
  if (wait) Frames(frameSeconds, static_cast<int>(1.2f / frameSeconds) + 1);
  // The limit of eight taps ends the loop even if a window never closes. One window may take two
  // rounds, one to get the reward and one to close.
  for (int i = 0; i < 8; ++i) {
    engine::Node* popup = nullptr;
    for (const char* name : {"DailyReward", "SlotMachine", "Rating"})
      if ((popup = UiDriver::Find(name)) != nullptr) break;
    if (popup == nullptr) return;
    engine::Node* button = nullptr;
    // The order matters: the reward is taken before the window is closed, and hidden buttons are
    // passed over.
    for (const char* name : {"btnGet", "btnClose", "btnCancel"}) {
      engine::Node* b = popup->findChildByNameBreadthFirst(name);
      if (b != nullptr && b->isVisible()) {
        button = b;
        break;
      }
    }
    if (button == nullptr) return;
    UiDriver::TapNode(button);
    Frames(frameSeconds, SettleFrames(frameSeconds));
  }
}
}  // namespace

bool WorldMapDriver::WaitForMap(float frameSeconds, double seconds) {
  engine::Director* director = engine::Director::getInstance();
  // The deadline is in the director's own time, which the frames below move on. A map already at
  // rest is accepted without running a frame.
  const double until = director->getTotalTime() + seconds;
  while (director->getTotalTime() < until) {
    // Once the cover has opened over it, as a finger would wait.
    if (SceneWorldMap* map = RunningMap(); map != nullptr && !SceneTransition::IsCovered()) {
      if (!map->GetTouchWorldMap()->GetAvatar().IsMoving()) return true;
    }
    director->mainLoop(frameSeconds);
  }
  return false;
}

bool WorldMapDriver::EnterLevel(const std::string& levelId, float frameSeconds, std::string& why) {
  // A gated level uses one pass to unlock and another to start, so a single pass would not be
  // enough.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SceneWorldMap* map = RunningMap();
    if (map == nullptr) {
      why = "the world map is not running";
      return false;
    }
    TouchWorldMap* touch = map->GetTouchWorldMap();
    const UiLevelNode::LevelInfo* info = touch->GetLevelNodes().GetLevelInfo(levelId);
    if (info == nullptr || !info->panel) {
      why = "the map has no node for level " + levelId;
      return false;
    }
    // The wait for popups to appear is spent on the first pass; later passes check straight away.
    AnswerPopups(frameSeconds, attempt == 0);
    touch->ScrollToLevel(levelId);
    UiDriver::TapNode(info->panel.get());
    Frames(frameSeconds, SettleFrames(frameSeconds));
    UiLevelEnterCondition& condition = touch->GetLevelEnterCondition();
    if (condition.IsOpen()) {
      const CiLevelEnterCondition* row = TableLevelEnterCondition::GetInstance()->Find(levelId);
      UserData* profile = Singleton<UserData>::GetInstance();
      // A level without a row has no conditions to meet; otherwise both must hold.
      const bool met = row == nullptr ||
                       (UiLevelEnterCondition::TestCondition(1, *row) && UiLevelEnterCondition::TestCondition(2, *row));
      // row is not null here, since a missing row counts as met. The purse is raised but not
      // lowered: with a price of 50, 20 diamonds become 50 and 80 stay 80.
      if (!met && profile->GetDiamonds() < row->ConditionDiamond) profile->SetDiamonds(row->ConditionDiamond);
      if (!UiDriver::Tap("btnUnlock")) {
        why = "the condition window has no unlock button";
        return false;
      }
      Frames(frameSeconds, SettleFrames(frameSeconds));
      continue;  // the node opens the level-start window now
    }
    engine::Node* root = touch->GetLevelStart().GetRoot();
    if (root == nullptr || !root->isVisible()) {
      why = "the tap on level " + levelId + " opened no window";
      return false;
    }
    if (!UiDriver::Tap("btnStart")) {
      why = "the level-start window has no start button";
      return false;
    }
    // The id alone proves little, as it could already name this level, so a scene change must also
    // be queued or under way.
    if (GameState::GetInstance()->Id != levelId ||
        (engine::Director::getInstance()->getNextScene() == nullptr && !SceneTransition::IsChanging())) {
      why = "the start button did not start level " + levelId + ": " + touch->GetLevelStart().GetMessage();
      return false;
    }
    return true;
  }
  // Reached when each pass ended in the condition window instead of the level-start window.
  why = "level " + levelId + " stayed locked";
  return false;
}
