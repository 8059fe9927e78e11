/*
 * Plays the guide's part of the input, one step per frame, according to the guide's phase. Install
 * puts Drive in the input slot; Drive returns true to keep the frame for the guide, even when it
 * does nothing, and false to leave it to others.
 */
#include "guide/GuideBot.h"

#include <vector>

#include "common/InstanceGlobalAccess.h"
#include "common/UiDriver.h"
#include "engine/Node.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"
#include "guide/LyrGameGuide.h"

void GuideBot::Install() { GameplaySlots::Get().inputDriver = [] { return Drive(); }; }

bool GuideBot::Drive() {
  LyrGameGuide* guide = LyrGameGuide::GetCurrent();
  if (guide == nullptr || !guide->HasSteps()) return false;
  switch (guide->GetPhase()) {
    case LyrGameGuide::Phase::Idle:
      return true;  // the target prompt is still up
    case LyrGameGuide::Phase::Talking: {
      UiNarration* box = guide->GetDialogue().GetNarration();
      // IsShowing also proves the box pointer is not null. In the pause between two lines nothing
      // is tapped, but the frame is still held.
      if (guide->GetDialogue().IsShowing() && box->GetClickRegion() != nullptr) UiDriver::TapNode(box->GetClickRegion());
      return true;
    }
    case LyrGameGuide::Phase::AwaitingConnection: {
      CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
      // Drawing waits until the round accepts input.
      if (round == nullptr || round->GetState() != CtrlGameplay::State::WaitingForInput) return true;
      const auto& cells = guide->GetSteps()[static_cast<size_t>(guide->GetStepIndex())].cells;
      std::vector<engine::Vec2> points;
      LyrGameGuide::Board board;
      // The step stores board cells, while the drag needs world points, in the same order.
      for (const engine::Vec2& c : cells) points.push_back(board.WorldOf(c));
      UiDriver::Drag(points);
      return true;
    }
    case LyrGameGuide::Phase::FreePlay:
    case LyrGameGuide::Phase::RoundRunning:
    case LyrGameGuide::Phase::Ended:
      return false;
  }
  return false;
}
