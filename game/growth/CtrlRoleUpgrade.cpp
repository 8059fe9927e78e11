/*
 * Runs a role upgrade as a timed action sequence on the effects layer. UpgradeRole commits the
 * cost and the new grade first and records the outcome in committed_; the grade, attack and skill
 * steps return at once when that is false. Init, SetRole and SetCost must come before Exc, because
 * the steps read the role, the cost and the nodes from members when they run.
 */
#include "growth/CtrlRoleUpgrade.h"

#include <map>
#include <string>

#include "entity/ComGrade.h"
#include "common/Singleton.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Timeline.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "growth/GrowthUiHelper.h"
#include "growth/RoleGrowthProfile.h"
#include "rewards/UiRoleOverview.h"
#include "services/StatisticalUmeng.h"

// The sequence captures this but lives on the effects layer, which may outlast this object.
// Stopping by tag leaves the layer's other actions running.
CtrlRoleUpgrade::~CtrlRoleUpgrade() {
  if (effects_) effects_->stopActionByTag(kSequenceTag);
}

void CtrlRoleUpgrade::Init(engine::Node* effectsLayer, UiRoleOverview* overview, engine::Node* promptLocation) {
  effects_ = effectsLayer;
  overview_ = overview;
  promptLocation_ = promptLocation;
}

void CtrlRoleUpgrade::SetZOrder(engine::Node* node) {
  if (node != nullptr) node->setLocalZOrder(10);
}

bool CtrlRoleUpgrade::IsRunning() const { return effects_ && effects_->getActionByTag(kSequenceTag) != nullptr; }

bool CtrlRoleUpgrade::Exc(int gradeCount) {
  auto* grade = role_ ? role_->FindComponent<ComGrade>() : nullptr;
  if (grade == nullptr || !effects_ || !grade->CanUpgrade(gradeCount)) return false;
  gradeCount_ = gradeCount;
  // Asked before the grade rises, since the answer depends on the grade the role starts from. It
  // also sets the length of the first pause.
  skinChanges_ = grade->CanChangeSkinByUpgrade(gradeCount);
  // A sequence still under way is replaced, not queued, so its remaining steps and its
  // finishedCallback do not run.
  effects_->stopActionByTag(kSequenceTag);
  // With a skin change the steps fall at 0, 2, 2.5 and 3 seconds and the finish at 3.5; without
  // one, at 0, 1, 1.5 and 2, with the finish at 2.5.
  auto* sequence = engine::Sequence::create(
      engine::CallFunc::create([this] { UpgradeRole(); }), engine::DelayTime::create(skinChanges_ ? 2.0f : 1.0f),
      engine::CallFunc::create([this] { PlayGrade(); }), engine::DelayTime::create(0.5f),
      engine::CallFunc::create([this] { PlayAttack(); }), engine::DelayTime::create(0.5f),
      engine::CallFunc::create([this] { PlaySkill(); }), engine::DelayTime::create(0.5f),
      engine::CallFunc::create([this] {
        // Reached after a refused commit as well; Committed() tells the two outcomes apart.
        if (finishedCallback) finishedCallback();
      }));
  sequence->setTag(kSequenceTag);
  effects_->runAction(sequence);
  return true;
}

void CtrlRoleUpgrade::UpgradeRole() {
  // Cleared first, so that an early return below cannot leave the result of an earlier upgrade for
  // the later steps to act on.
  committed_ = false;
  auto* grade = role_ ? role_->FindComponent<ComGrade>() : nullptr;
  if (grade == nullptr) return;
  // Kept because Upgrade overwrites the grade and PlayAttack needs the old one to work out the
  // gain. From grade 4 with a count of 2, target is 6.
  previousGrade_ = grade->GetGrade();
  const int target = previousGrade_ + gradeCount_;
  // Spending and the new grade reach the disk together; a refused commit
  // (role not owned, materials gone) raises nothing.
  if (!grade->CanUpgrade(gradeCount_) ||
      !RoleGrowthProfile::CommitUpgrade(role_->GetConfigId(), target, cost1_, cost2_))
    return;
  // The role's own grade rises after the profile has accepted the change, so a refusal leaves both
  // as they were.
  grade->Upgrade(gradeCount_);
  committed_ = true;

  std::string movement = "shengji_03";
  if (skinChanges_) {
    movement = "shengji_02";
    if (auto* skeleton = role_->FindComponent<ComSkeletonAnimation>()) {
      skeleton->Play("Victory", false);
      skeleton->AddAnimation("Idle", true);
    }
  }
  // Takes 2.5 seconds in all, so it overlaps the grade step in either timing. ScaleTo is absolute:
  // the role ends at scale 1 whatever it had before.
  role_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 2.0f), engine::DelayTime::create(1.0f),
                                            engine::ScaleTo::create(1.0f, 1.0f)));
  if (overview_ != nullptr) {
    if (engine::Node* location = overview_->GetLocation()) {
      const engine::Vec2 at = effects_->convertToNodeSpace(GrowthUiHelper::WorldPosition(location));
      EffectHelper::LaunchArmatures({{kEffectArmature, movement}}, at, effects_.get(), &CtrlRoleUpgrade::SetZOrder);
    }
  }
  GrowthUiHelper::PlaySound(skinChanges_ ? "PlayerRoleSkinChange" : "PlayerRoleUpgrade");
  Singleton<StatisticalUmeng>::GetInstance()->event(
      role_->GetConfigId(), std::map<std::string, std::string>{{"UpgradeTo", std::to_string(grade->GetGrade())}});
}

// The effect and the section's timeline are independent: a missing node skips its own part, and
// the sound still plays.
void CtrlRoleUpgrade::Flare(const char* overviewNode, const char* section, const char* layout, const char* sound) {
  if (overview_ == nullptr || !effects_) return;
  if (engine::Node* node = overview_->Find(overviewNode)) {
    const engine::Vec2 at = effects_->convertToNodeSpace(GrowthUiHelper::WorldPosition(node));
    EffectHelper::LaunchArmatures({{kEffectArmature, "shengji_01"}}, at, effects_.get(), &CtrlRoleUpgrade::SetZOrder);
  }
  if (engine::Node* part = overview_->Find(section)) {
    // Stops a timeline left from an earlier flare, which would otherwise drive the same nodes as
    // the new one.
    part->stopAllActions();
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(layout)) {
      part->runAction(timeline);
      timeline->play("Upgrade", false);
    }
  }
  GrowthUiHelper::PlaySound(sound);
}

void CtrlRoleUpgrade::PlayGrade() {
  if (!committed_) return;
  Flare("txtLevel", "Header", "studio/scenes/player_role_growth/role_detal/overview/role_detal_overview_header.csb",
        "RoleUpgradeChangeGrade");
  if (overview_ != nullptr) overview_->RefreshGrade(0.5f);
  LaunchEffectText(GrowthUiHelper::Localised("ui_role_detal_upgrade_add_grade"));
}

void CtrlRoleUpgrade::PlayAttack() {
  if (!committed_) return;
  Flare("ColorIcons", "Attack", "studio/scenes/player_role_growth/role_detal/overview/role_detal_overview_attack.csb",
        "RoleUpgradeChangeAttack");
  if (overview_ != nullptr) overview_->RefreshAttack(0.5f);
  auto* grade = role_ ? role_->FindComponent<ComGrade>() : nullptr;
  int gain = 0;
  if (grade != nullptr) {
    const auto& rows = grade->GetAllConfigItems();
    const CiPlayerRoleGrowth* now = grade->GetConfigItem();
    // Rows are indexed by the grade itself, and 0 is refused. If the old row gives 40 attack and
    // the current one 55, gain is 15; when either row is missing it stays 0.
    const CiPlayerRoleGrowth* before =
        previousGrade_ >= 1 && previousGrade_ < static_cast<int>(rows.size()) ? rows[previousGrade_] : nullptr;
    if (now != nullptr && before != nullptr) gain = now->AttackValue - before->AttackValue;
  }
  std::string text = GrowthUiHelper::Localised("ui_role_detal_upgrade_add_attack");
  const std::string marker = "{Value}";
  // Replaces every marker, searching on from the last replacement. With a gain of 15, "+{Value}"
  // becomes "+15".
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
    text.replace(at, marker.size(), std::to_string(gain));
  LaunchEffectText(text);
}

void CtrlRoleUpgrade::PlaySkill() {
  if (!committed_) return;
  Flare("IconSkill", "Skill", "studio/scenes/player_role_growth/role_detal/overview/role_detal_overview_skill.csb",
        "RoleUpgradeChangeSkill");
  if (overview_ != nullptr) overview_->RefreshSkill(0.5f);
}

void CtrlRoleUpgrade::LaunchEffectText(const std::string& text) {
  if (!promptLocation_) return;
  engine::Node* prompt = engine::CSLoader::createNode(kPromptLayout);
  if (prompt == nullptr) return;
  promptLocation_->addChild(prompt);
  LanguageSwitcher::Refresh(prompt);
  GrowthUiHelper::SetText(GrowthUiHelper::Find(prompt, "txt"), text);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kPromptLayout);
  if (timeline == nullptr) {
    // With no timeline there is no end callback to remove the prompt, so it is taken down here.
    // The same goes for a clip that fails to start below.
    prompt->removeFromParentAndCleanup(true);
    return;
  }
  prompt->runAction(timeline);
  timeline->setAnimationEndCallFunc("Show", [prompt] { prompt->removeFromParentAndCleanup(true); });
  if (!timeline->play("Show", false)) prompt->removeFromParentAndCleanup(true);
}
