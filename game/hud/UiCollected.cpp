/*
 * Copies the level's reward counts from GameState into four label and icon pairs, and separately
 * adds those rewards to the player's profile. Init must run first, because the refresh and colour
 * methods work on the nodes it stores. The labels can be set at once, rolled together or rolled
 * one after another, with ValueOf supplying the number in each case. AddToUserData is static and
 * touches no nodes, so crediting does not depend on a window being open.
 */
#include "hud/UiCollected.h"

#include "app/Audio.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "hud/HudNodes.h"
#include "player/UserData.h"
#include "rewards/RollNumber.h"

void UiCollected::Init(engine::Node* root) {
  node_ = HudNodes::Seek(root, "Collected");
  for (int i = 0; i < 4; ++i) {
    engine::Node* entry = HudNodes::Seek(node_, kEntries[i]);
    counts_[i] = HudNodes::Seek(entry, "Count");
    icons_[i] = HudNodes::Seek(entry, "Icon");
    HudNodes::SetText(counts_[i], "0");
  }
}

// An unknown entry name gives 0, which the sequence treats as nothing to show.
int UiCollected::ValueOf(const std::string& entry) {
  const GameState* level = GameState::GetInstance();
  if (entry == "Diamond") return level->DiamondsObtained;
  if (entry == "LotteryChance") return level->LotteryChancesObtained;
  if (entry == "GrowthMaterial1") return level->GrowthMaterial1Obtained;
  if (entry == "GrowthMaterial2") return level->GrowthMaterial2Obtained;
  return 0;
}

void UiCollected::Refresh() {
  for (int i = 0; i < 4; ++i) HudNodes::SetText(counts_[i], std::to_string(ValueOf(kEntries[i])));
}

void UiCollected::RefreshByRolling() {
  for (int i = 0; i < 4; ++i) RollNumber::StartByDuration(counts_[i], ValueOf(kEntries[i]), 0.5f);
}

// Values are read while the sequence is built, so later changes to the level state do not alter a
// running sequence. Each entry that is not 0 takes 0.5 + 0.7 = 1.2 s: with 3 diamonds, 2 of
// GrowthMaterial1 and no others, the callback comes after 2.4 s. With all four at 0 it is the only
// step.
void UiCollected::RefreshBySequence(std::function<void()> callback) {
  if (node_ == nullptr) {
    // Without a node there is nothing to run the actions on, so the callback is made at once and
    // the caller's flow still continues.
    if (callback) callback();
    return;
  }
  std::vector<engine::FiniteTimeAction*> steps;
  for (int i = 0; i < 4; ++i) {
    const int value = ValueOf(kEntries[i]);
    if (value == 0) continue;
    engine::Node* count = counts_[i];
    engine::Node* icon = icons_[i];
    steps.push_back(engine::CallFunc::create([count, icon, value] {
      RollNumber::StartByDuration(count, value, 0.5f);
      if (icon != nullptr) {
        icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.25f, 1.5f), engine::ScaleTo::create(0.25f, 1.f)));
      }
      Singleton<Audio>::GetInstance()->Play("SettlementNumerical");
    }));
    steps.push_back(engine::DelayTime::create(0.5f));
    steps.push_back(engine::DelayTime::create(0.7f));
  }
  steps.push_back(engine::CallFunc::create([callback] {
    if (callback) callback();
  }));
  node_->runAction(engine::Sequence::create(steps));
}

void UiCollected::SetNumericalColor(const engine::Color4B& color) {
  for (engine::Node* count : counts_) HudNodes::SetTextColor(count, color);
}

void UiCollected::SetNumericalColorIfHasNumerical(const engine::Color4B& color) {
  for (int i = 0; i < 4; ++i) {
    if (ValueOf(kEntries[i]) > 0) HudNodes::SetTextColor(counts_[i], color);
  }
}

// The claim is taken before anything is added, so a repeated call returns false and leaves the
// profile alone. A failed save is only logged: the result is still true, since the claim has been
// used up.
bool UiCollected::AddToUserData() {
  GameState* level = GameState::GetInstance();
  if (!level->TakeRewardsForCredit()) return false;
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetDiamonds(profile->GetDiamonds() + level->DiamondsObtained);
  profile->SetGolds(profile->GetGolds() + level->GoldObtained);
  profile->SetLotteryChance(profile->GetLotteryChance() + level->LotteryChancesObtained);
  profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() + level->GrowthMaterial1Obtained);
  profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() + level->GrowthMaterial2Obtained);
  if (!profile->Save()) engine::logError("hud", "the profile could not be saved with the level's rewards");
  return true;
}
