#include "hud/UiSteps.h"

#include "board/GameState.h"
#include "engine/CSLoader.h"
#include "engine/Node.h"
#include "hud/HudNodes.h"

void UiSteps::Init(engine::Node* steps) {
  node_ = steps;
  label_ = HudNodes::Seek(steps, "txtSteps");
  if (node_ == nullptr) return;
  timeline_.reset(engine::CSLoader::createTimeline(kLayout));
  if (timeline_) node_->runAction(timeline_.get());
}

const char* UiSteps::ClipFor(bool won, int stepsLeft) { return won || stepsLeft > kWarnAt ? "Normal" : "Warn"; }

void UiSteps::RefreshUi() {
  const GameState* level = GameState::GetInstance();
  // The settlement's steps count down as its shots fly, not when it took them.
  const int steps = level->StepsShown();
  HudNodes::SetText(label_, std::to_string(steps));
  const std::string clip = ClipFor(level->JudgeResult == GameState::kWon, steps);
  if (clip == "Normal") {
    // Normal holds one look from its first frame to its last: played to
    // its end already, playing it again changes nothing.
    if (timeline_ && !(clip_ == "Normal" && !timeline_->isPlaying())) timeline_->play("Normal", false);
    clip_ = clip;
    return;
  }
  // A warning already looping goes on undisturbed.
  if (clip_ == "Warn" && (!timeline_ || timeline_->isPlaying())) return;
  if (timeline_) timeline_->play("Warn", true);
  clip_ = clip;
  ++warnStarts_;
}
