/*
 * Holds the list of configuration files with their columns, and the test that decides whether a
 * cell's text fits its column. The list pairs a column name, given as text, with a pointer to an
 * item member, and the member's type alone picks the kind of cell, so a changed member type
 * changes the check at the next build. A caller can take a file's columns from Files() and hand a
 * cell with its column's kind to CellProblem, which answers with an empty string or a message.
 * Nothing here opens a file or touches a table; the only lasting state is the list itself, which
 * is built once and then only read.
 */
#include "data/TableCheckColumns.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "data/CiAnimation.h"
#include "data/CiArmatureLoadInfo.h"
#include "data/CiAudio.h"
#include "data/CiAudioEvent.h"
#include "data/CiBorderSpecification.h"
#include "data/CiBullet.h"
#include "data/CiDailyReward.h"
#include "data/CiDecoration.h"
#include "data/CiDialogue.h"
#include "data/CiEffect.h"
#include "data/CiEnemy.h"
#include "data/CiEntity.h"
#include "data/CiGameplayGuide.h"
#include "data/CiGeneral.h"
#include "data/CiLevel.h"
#include "data/CiLevelEnterCondition.h"
#include "data/CiLoot.h"
#include "data/CiLootBonus.h"
#include "data/CiLootItem.h"
#include "data/CiParticle.h"
#include "data/CiPlayerRole.h"
#include "data/CiPlayerRoleAttack.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/CiPlayerRoleGrowthExchange.h"
#include "data/CiRotaryTable.h"
#include "data/CiSprite.h"
#include "data/CiTexture.h"
#include "data/Parser.h"

namespace {

// Builds one column entry and lets the compiler work out its kind. The second parameter has no
// name because its value is never used: it is there so that Item and Field can be deduced from it.
// For a member declared as int, Field is int and the entry gets TableCellKind::Int. Removing or
// renaming a member breaks the build at its row, but the compiler compares the text in name with
// nothing, so a changed column heading must be changed here by hand.
template <class Item, class Field>
TableCheckColumn Col(const char* name, Field Item::*) {
  // KindOf falls back to Text for a type it does not list. EffectParticle of CiEffect, for
  // example, is a map from event to particle ids, so it is held as Text and its syntax is not
  // checked. A new member type with its own cell syntax needs a branch in KindOf and a case in
  // CellProblem.
  return TableCheckColumn{name, TableCheckColumns::KindOf<Field>()};
}

}  // namespace

// Gives all callers the same list, so its entries are the one place to edit when a configuration
// file or column is added or dropped. The files stand in load order, so a new one belongs at the
// place where it is loaded, not simply at the end. Each column list starts with Id. The loot files
// sit one folder deeper than the others, under config/loot/.
const std::vector<TableCheckFile>& TableCheckColumns::Files() {
  // A static inside the function is built at the first call, not at program start, so using it
  // does not depend on the order in which other static objects are set up. Since C++11 the setup
  // runs once even if several threads make the first call together, and as the list is const they
  // can read it at the same time afterwards.
  static const std::vector<TableCheckFile> files{
      {"config/particle.csv",
       {
           Col("Id", &CiParticle::Id),
           Col("ValueMapData", &CiParticle::ValueMapData),
       }},
      {"config/entity.csv",
       {
           Col("Id", &CiEntity::Id),
           Col("Color", &CiEntity::Color),
           Col("IdSprite", &CiEntity::IdSprite),
           Col("IdSpriteShadow", &CiEntity::IdSpriteShadow),
           Col("AnimationId", &CiEntity::AnimationId),
           Col("EffectId", &CiEntity::EffectId),
           Col("AudioId", &CiEntity::AudioId),
           Col("BoundingBoxRadius", &CiEntity::BoundingBoxRadius),
           Col("BoundingBoxSize", &CiEntity::BoundingBoxSize),
           Col("BoundingBoxCenterPosition", &CiEntity::BoundingBoxCenterPosition),
           Col("HurtByExplosionEnabled", &CiEntity::HurtByExplosionEnabled),
           Col("HurtByImpactEnabled", &CiEntity::HurtByImpactEnabled),
           Col("CanImpactDie", &CiEntity::CanImpactDie),
           Col("Hp", &CiEntity::Hp),
           Col("HpMax", &CiEntity::HpMax),
           Col("FallEnabled", &CiEntity::FallEnabled),
           Col("ConnectFirst", &CiEntity::ConnectFirst),
           Col("ConnectableToIds", &CiEntity::ConnectableToIds),
           Col("FormNames", &CiEntity::FormNames),
           Col("AdditionalData", &CiEntity::AdditionalData),
       }},
      {"config/sprite.csv",
       {
           Col("Id", &CiSprite::Id),
           Col("FileName", &CiSprite::FileName),
           Col("Position", &CiSprite::Position),
           Col("Opacity", &CiSprite::Opacity),
           Col("Scale", &CiSprite::Scale),
           Col("LocalZOrder", &CiSprite::LocalZOrder),
           Col("GlobalZOrder", &CiSprite::GlobalZOrder),
           Col("AnchorPoint", &CiSprite::AnchorPoint),
           Col("Rotation", &CiSprite::Rotation),
       }},
      {"config/general.csv",
       {
           Col("Id", &CiGeneral::Id),
           Col("FallUnitDuration", &CiGeneral::FallUnitDuration),
           Col("EliminationLimitNum", &CiGeneral::EliminationLimitNum),
           Col("SerialEliminationInterval", &CiGeneral::SerialEliminationInterval),
           Col("ExplodingInterval", &CiGeneral::ExplodingInterval),
           Col("CoreGameplayShowOnly", &CiGeneral::CoreGameplayShowOnly),
           Col("ShowDebugInfo", &CiGeneral::ShowDebugInfo),
           Col("ActionPointsLimit", &CiGeneral::ActionPointsLimit),
           Col("LevelLimit", &CiGeneral::LevelLimit),
           Col("NotSettleOnPassedLevel", &CiGeneral::NotSettleOnPassedLevel),
           Col("NoLotteryOnPassedLevel", &CiGeneral::NoLotteryOnPassedLevel),
           Col("ShowDegrade", &CiGeneral::ShowDegrade),
           Col("ShowConsole", &CiGeneral::ShowConsole),
           Col("SlotMachineTimeLimit", &CiGeneral::SlotMachineTimeLimit),
           Col("ShowTestLevels", &CiGeneral::ShowTestLevels),
           Col("AdEnabled", &CiGeneral::AdEnabled),
           Col("Gold", &CiGeneral::Gold),
           Col("Diamond", &CiGeneral::Diamond),
           Col("EnergyCurrent", &CiGeneral::EnergyCurrent),
           Col("EnergyMax", &CiGeneral::EnergyMax),
           Col("GrowthMaterial1", &CiGeneral::GrowthMaterial1),
           Col("GrowthMaterial2", &CiGeneral::GrowthMaterial2),
           Col("OwnedPlayerRoles", &CiGeneral::OwnedPlayerRoles),
           Col("DemoLevelShowRoles", &CiGeneral::DemoLevelShowRoles),
           Col("TombstoneDelayShow", &CiGeneral::TombstoneDelayShow),
           Col("EliminationIds", &CiGeneral::EliminationIds),
           Col("AttachmentIds", &CiGeneral::AttachmentIds),
           Col("EliminatingHintInterval", &CiGeneral::EliminatingHintInterval),
           Col("EliminatingHintAnimationInterval", &CiGeneral::EliminatingHintAnimationInterval),
           Col("EliminationCollectingFlySpeed", &CiGeneral::EliminationCollectingFlySpeed),
           Col("SenceViewportShowFightSpeed", &CiGeneral::SenceViewportShowFightSpeed),
           Col("PlayerRoleAttackLv2Quantity", &CiGeneral::PlayerRoleAttackLv2Quantity),
           Col("PlayerRoleMoveDelay", &CiGeneral::PlayerRoleMoveDelay),
           Col("ActionPointsRecoverySeconds", &CiGeneral::ActionPointsRecoverySeconds),
           Col("SlotMachineTimeRecoverySeconds", &CiGeneral::SlotMachineTimeRecoverySeconds),
           Col("Evaluate", &CiGeneral::Evaluate),
           Col("UiQuitPopupMode", &CiGeneral::UiQuitPopupMode),
           Col("ShowRating", &CiGeneral::ShowRating),
           Col("VideoAdEnabled", &CiGeneral::VideoAdEnabled),
       }},
      {"config/audio.csv",
       {
           Col("Id", &CiAudio::Id),
           Col("FileName", &CiAudio::FileName),
           Col("IsBackground", &CiAudio::IsBackground),
           Col("IsLoop", &CiAudio::IsLoop),
       }},
      {"config/armature_load_info.csv",
       {
           Col("Id", &CiArmatureLoadInfo::Id),
           Col("FileName", &CiArmatureLoadInfo::FileName),
       }},
      {"config/level.csv",
       {
           Col("Id", &CiLevel::Id),
           Col("MapFileName", &CiLevel::MapFileName),
           Col("MapPosition", &CiLevel::MapPosition),
           Col("SceneMapFileName", &CiLevel::SceneMapFileName),
           Col("SceneMapPosition", &CiLevel::SceneMapPosition),
           Col("Steps", &CiLevel::Steps),
           Col("EliminationIds", &CiLevel::EliminationIds),
           Col("EliminationAppearingProbabilities", &CiLevel::EliminationAppearingProbabilities),
           Col("TargetNames", &CiLevel::TargetNames),
           Col("TargetValues", &CiLevel::TargetValues),
           Col("Description", &CiLevel::Description),
           Col("ActionPoints", &CiLevel::ActionPoints),
           Col("ObtainedLotteryChance", &CiLevel::ObtainedLotteryChance),
           Col("DiamondsToConverToLotteryChance", &CiLevel::DiamondsToConverToLotteryChance),
           Col("BgmId", &CiLevel::BgmId),
           Col("Name", &CiLevel::Name),
       }},
      {"config/level_enter_condition.csv",
       {
           Col("Id", &CiLevelEnterCondition::Id),
           Col("ConditionRoleTotal", &CiLevelEnterCondition::ConditionRoleTotal),
           Col("ConditionGradeRoleTotal", &CiLevelEnterCondition::ConditionGradeRoleTotal),
           Col("ConditionGrade", &CiLevelEnterCondition::ConditionGrade),
           Col("ConditionDiamond", &CiLevelEnterCondition::ConditionDiamond),
       }},
      {"config/decoration.csv",
       {
           Col("Id", &CiDecoration::Id),
           Col("ArmatureDataName", &CiDecoration::ArmatureDataName),
           Col("Anim", &CiDecoration::Anim),
       }},
      {"config/player_role.csv",
       {
           Col("Id", &CiPlayerRole::Id),
           Col("Name", &CiPlayerRole::Name),
           Col("Color", &CiPlayerRole::Color),
           Col("IdSprite", &CiPlayerRole::IdSprite),
           Col("AnimationId", &CiPlayerRole::AnimationId),
           Col("EffectId", &CiPlayerRole::EffectId),
           Col("AudioId", &CiPlayerRole::AudioId),
           Col("EliminationEntityIds", &CiPlayerRole::EliminationEntityIds),
           Col("CollectEffectPosition", &CiPlayerRole::CollectEffectPosition),
           Col("CollectFinishDelay", &CiPlayerRole::CollectFinishDelay),
           Col("BoundingBoxSize", &CiPlayerRole::BoundingBoxSize),
           Col("BoundingBoxCenterPosition", &CiPlayerRole::BoundingBoxCenterPosition),
           Col("AttackIds", &CiPlayerRole::AttackIds),
           Col("Hp", &CiPlayerRole::Hp),
           Col("HpMax", &CiPlayerRole::HpMax),
           Col("MoveSpeed", &CiPlayerRole::MoveSpeed),
           Col("SkillPromptPosition", &CiPlayerRole::SkillPromptPosition),
           Col("SkillLaunchPoint", &CiPlayerRole::SkillLaunchPoint),
           Col("SkillLaunchDelay", &CiPlayerRole::SkillLaunchDelay),
           Col("GrowthLoc", &CiPlayerRole::GrowthLoc),
       }},
      {"config/enemy.csv",
       {
           Col("Id", &CiEnemy::Id),
           Col("IdSprite", &CiEnemy::IdSprite),
           Col("AnimationId", &CiEnemy::AnimationId),
           Col("EffectId", &CiEnemy::EffectId),
           Col("AudioId", &CiEnemy::AudioId),
           Col("BoundingBoxSize", &CiEnemy::BoundingBoxSize),
           Col("BoundingBoxCenterPosition", &CiEnemy::BoundingBoxCenterPosition),
           Col("Hp", &CiEnemy::Hp),
           Col("HpMax", &CiEnemy::HpMax),
           Col("HpBarPosition", &CiEnemy::HpBarPosition),
           Col("SkillLaunchPoint", &CiEnemy::SkillLaunchPoint),
           Col("SkillLaunchDelay", &CiEnemy::SkillLaunchDelay),
           Col("AttackResistanceColors", &CiEnemy::AttackResistanceColors),
           Col("AttackResistancePromptPosition", &CiEnemy::AttackResistancePromptPosition),
       }},
      {"config/bullet.csv",
       {
           Col("Id", &CiBullet::Id),
           Col("IdSprite", &CiBullet::IdSprite),
           Col("AnimationId", &CiBullet::AnimationId),
           Col("EffectParticle", &CiBullet::EffectParticle),
           Col("EffectAnimation", &CiBullet::EffectAnimation),
           Col("Speed", &CiBullet::Speed),
       }},
      {"config/texture.csv",
       {
           Col("Id", &CiTexture::Id),
           Col("FileName", &CiTexture::FileName),
       }},
      {"config/animation.csv",
       {
           Col("Id", &CiAnimation::Id),
           Col("AnimationNameMapping", &CiAnimation::AnimationNameMapping),
           Col("ArmatureDataName", &CiAnimation::ArmatureDataName),
           Col("SkeletonData", &CiAnimation::SkeletonData),
           Col("SpineMix", &CiAnimation::SpineMix),
           Col("SpineSkins", &CiAnimation::SpineSkins),
           Col("CsbFilePath", &CiAnimation::CsbFilePath),
           Col("Rotation", &CiAnimation::Rotation),
           Col("Scale", &CiAnimation::Scale),
       }},
      {"config/player_role_growth.csv",
       {
           Col("Id", &CiPlayerRoleGrowth::Id),
           Col("Grade", &CiPlayerRoleGrowth::Grade),
           Col("Skin", &CiPlayerRoleGrowth::Skin),
           Col("Material1", &CiPlayerRoleGrowth::Material1),
           Col("Material2", &CiPlayerRoleGrowth::Material2),
           Col("AttackValue", &CiPlayerRoleGrowth::AttackValue),
           Col("IconId", &CiPlayerRoleGrowth::IconId),
           Col("SkillIconId", &CiPlayerRoleGrowth::SkillIconId),
           Col("SkillNeed", &CiPlayerRoleGrowth::SkillNeed),
           Col("SkillEntityId", &CiPlayerRoleGrowth::SkillEntityId),
           Col("SkillFormNames", &CiPlayerRoleGrowth::SkillFormNames),
           Col("SkillPromptIconId", &CiPlayerRoleGrowth::SkillPromptIconId),
           Col("SkillAdditionalAttackValue", &CiPlayerRoleGrowth::SkillAdditionalAttackValue),
           Col("SkillDescription", &CiPlayerRoleGrowth::SkillDescription),
           Col("RoleDescription", &CiPlayerRoleGrowth::RoleDescription),
       }},
      {"config/player_role_attack.csv",
       {
           Col("Id", &CiPlayerRoleAttack::Id),
           Col("AttackType", &CiPlayerRoleAttack::AttackType),
           Col("BulletId", &CiPlayerRoleAttack::BulletId),
           Col("BulletLaunchPoint", &CiPlayerRoleAttack::BulletLaunchPoint),
           Col("BulletDelay", &CiPlayerRoleAttack::BulletDelay),
           Col("HurtDelay", &CiPlayerRoleAttack::HurtDelay),
           Col("BulletTarget", &CiPlayerRoleAttack::BulletTarget),
           Col("BulletTargetOffset", &CiPlayerRoleAttack::BulletTargetOffset),
           Col("BulletTargetRandomOffset", &CiPlayerRoleAttack::BulletTargetRandomOffset),
           Col("MeleeEffectAnimationPlayDelay", &CiPlayerRoleAttack::MeleeEffectAnimationPlayDelay),
           Col("EffectAnimation", &CiPlayerRoleAttack::EffectAnimation),
       }},
      {"config/border_specification.csv",
       {
           Col("Id", &CiBorderSpecification::Id),
           Col("LeftId", &CiBorderSpecification::LeftId),
           Col("RightId", &CiBorderSpecification::RightId),
           Col("TopId", &CiBorderSpecification::TopId),
           Col("BottomId", &CiBorderSpecification::BottomId),
       }},
      {"config/effect.csv",
       {
           Col("Id", &CiEffect::Id),
           Col("EffectParticle", &CiEffect::EffectParticle),
           Col("EffectAnimation", &CiEffect::EffectAnimation),
       }},
      {"config/audio_event.csv",
       {
           Col("Id", &CiAudioEvent::Id),
           Col("Mapping", &CiAudioEvent::Mapping),
       }},
      {"config/player_role_growth_exchange.csv",
       {
           Col("Id", &CiPlayerRoleGrowthExchange::Id),
           Col("Material1Range1", &CiPlayerRoleGrowthExchange::Material1Range1),
           Col("Material1Range2", &CiPlayerRoleGrowthExchange::Material1Range2),
           Col("DiamondsForMaterial1", &CiPlayerRoleGrowthExchange::DiamondsForMaterial1),
           Col("Material2Range1", &CiPlayerRoleGrowthExchange::Material2Range1),
           Col("Material2Range2", &CiPlayerRoleGrowthExchange::Material2Range2),
           Col("DiamondsForMaterial2", &CiPlayerRoleGrowthExchange::DiamondsForMaterial2),
       }},
      {"config/daily_reward.csv",
       {
           Col("Id", &CiDailyReward::Id),
           Col("Gold", &CiDailyReward::Gold),
           Col("Diamond", &CiDailyReward::Diamond),
           Col("GrowthMaterial1", &CiDailyReward::GrowthMaterial1),
           Col("GrowthMaterial2", &CiDailyReward::GrowthMaterial2),
           Col("UnlimitedEnergy", &CiDailyReward::UnlimitedEnergy),
           Col("PlayerRoleId", &CiDailyReward::PlayerRoleId),
       }},
      {"config/rotary_table.csv",
       {
           Col("Id", &CiRotaryTable::Id),
           Col("Degree1", &CiRotaryTable::Degree1),
           Col("Degree2", &CiRotaryTable::Degree2),
           Col("Gold", &CiRotaryTable::Gold),
           Col("Diamond", &CiRotaryTable::Diamond),
           Col("GrowthMaterial1", &CiRotaryTable::GrowthMaterial1),
           Col("GrowthMaterial2", &CiRotaryTable::GrowthMaterial2),
           Col("PlayerRoleId", &CiRotaryTable::PlayerRoleId),
       }},
      {"config/gameplay_guide.csv",
       {
           Col("Id", &CiGameplayGuide::Id),
           Col("DialogueIds", &CiGameplayGuide::DialogueIds),
           Col("EliminatingSequence", &CiGameplayGuide::EliminatingSequence),
       }},
      {"config/dialogue.csv",
       {
           Col("Id", &CiDialogue::Id),
           Col("TextId", &CiDialogue::TextId),
           Col("Type", &CiDialogue::Type),
       }},
      {"config/loot/loot.csv",
       {
           Col("Id", &CiLoot::Id),
           Col("BonusID1", &CiLoot::BonusID1),
           Col("BonusID2", &CiLoot::BonusID2),
           Col("BonusID3", &CiLoot::BonusID3),
           Col("BonusID4", &CiLoot::BonusID4),
           Col("BonusID5", &CiLoot::BonusID5),
           Col("BonusID6", &CiLoot::BonusID6),
           Col("BonusID7", &CiLoot::BonusID7),
           Col("BonusID8", &CiLoot::BonusID8),
           Col("BonusID9", &CiLoot::BonusID9),
           Col("BonusID10", &CiLoot::BonusID10),
           Col("BonusID11", &CiLoot::BonusID11),
           Col("BonusID12", &CiLoot::BonusID12),
       }},
      {"config/loot/item.csv",
       {
           Col("Id", &CiLootItem::Id),
           Col("Type", &CiLootItem::Type),
           Col("Name", &CiLootItem::Name),
           Col("Des", &CiLootItem::Des),
           Col("OriginID", &CiLootItem::OriginID),
       }},
      {"config/loot/bonus.csv",
       {
           Col("Id", &CiLootBonus::Id),
           Col("ItemID", &CiLootBonus::ItemID),
           Col("Num", &CiLootBonus::Num),
           Col("Rate", &CiLootBonus::Rate),
           Col("Icon", &CiLootBonus::Icon),
       }},
  };
  // The reference stays good until static objects are destroyed at program exit, so a caller may
  // keep it, or pointers to entries, without copying the list.
  return files;
}
namespace {

// True when the whole text is an optional sign followed by one or more decimal digits. "-12" and
// "+7" pass; "1.0", "1e3" and " 5" fail, because a point, a letter or a space is not a digit.
// CellProblem uses it both for a whole Int cell and for the single pieces of an IntList cell.
bool IsInt(const std::string& s) {
  // The index starts behind a sign if there is one, so "-12" is scanned from the "1". Only one
  // sign is skipped: in "--1" the second one reaches the digit test and fails it.
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // Catches the empty text (0 == 0) and a lone sign (1 == 1). Without this line the loop below
  // would have nothing to look at and both would count as numbers.
  if (i == s.size()) return false;
  // The digits are compared directly instead of through isdigit, so the bytes of non-ASCII
  // characters, which may be negative as char, need no cast.
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// True when the whole text reads as one float. std::from_chars is used because it ignores the
// locale, so the decimal mark is a point on every machine, and because it tells where it stopped.
// "0.5", "-3" and "1e3" pass. "1,5" stops at the comma and "2px" at the "p", so both fail, and "
// 5" fails because from_chars does not skip leading spaces.
bool IsFloat(const std::string& s) {
  if (s.empty()) return false;
  // from_chars takes a leading minus but not a leading plus, so a plus is stepped over here to let
  // "+1.5" read as 1.5. For a lone "+" the range left over is empty, which from_chars reports as
  // invalid.
  const char* begin = s.data() + ((s[0] == '+') ? 1 : 0);
  float value = 0;
  // The value itself is thrown away; only the stop position and the error code matter. The target
  // must stay a float, as its type sets the range: "1e99" would fit a double but is reported out
  // of range here.
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
  // Both halves are needed. The error code alone would accept "2px", since reading the 2 succeeds,
  // and the end test makes sure no text is left behind the number.
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Judges one cell by its text alone, without knowing its file, row or column, so the caller has to
// add those to a message. Messages quote the cell as it was passed in, so it can be searched for
// in the file. For lists and pairs the whole cell is quoted, not just the piece that failed.
std::string TableCheckColumns::CellProblem(TableCellKind kind, const std::string& cell) {
  // An empty cell passes for every kind, numbers and pairs included. The test has to come before
  // the switch, because IsInt and IsFloat both refuse an empty text. A column that must not be
  // empty needs a check elsewhere.
  if (cell.empty()) return {};
  // There is no default label, so a compiler that warns about unhandled enumerators will point
  // here when a kind is added to TableCellKind.
  switch (kind) {
    // Text also stands for the types KindOf does not list, maps among them, so a broken mapping
    // cell is not noticed at this point.
    case TableCellKind::Text:
      return {};
    case TableCellKind::Int:
      return IsInt(cell) ? std::string() : "\"" + cell + "\" is not a whole number";
    case TableCellKind::Float:
      return IsFloat(cell) ? std::string() : "\"" + cell + "\" is not a number";
    // Letter case does not matter: "True", "TRUE" and "true" all become "true" and pass, while
    // "yes" or "2" gives a message. The braces around this case keep the local variable lower out
    // of the labels that follow, which C++ would otherwise refuse to jump to past its
    // initialisation.
    case TableCellKind::Bool: {
      std::string lower;
      // std::tolower is only defined for unsigned char values and EOF, so a byte of a non-ASCII
      // character, negative where char is signed, has to be cast first.
      for (char c : cell) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (lower == "true" || lower == "false" || lower == "0" || lower == "1") return {};
      return "\"" + cell + "\" is not True, False, 1 or 0";
    }
    // Points and sizes are written the same way, as two numbers joined by a comma, so they share
    // one test even though KindOf keeps them apart.
    case TableCellKind::Point:
    case TableCellKind::Size: {
      std::vector<std::string> pieces;
      Parser::Split(cell, ",", pieces);
      // The count is tested first, which keeps the two index accesses within the vector. "10,20.5"
      // passes; "10" has one piece and "1,2,3" has three, so both are reported.
      if (pieces.size() == 2 && IsFloat(pieces[0]) && IsFloat(pieces[1])) return {};
      return "\"" + cell + "\" is not two numbers joined by \",\"";
    }
    // A list may have any length, so only its pieces are tested: "1,2,3" passes, and "1,2.5" fails
    // at its second piece.
    case TableCellKind::IntList: {
      std::vector<std::string> pieces;
      Parser::Split(cell, ",", pieces);
      // The first bad piece ends the test, so a cell yields one message however many of its pieces
      // are wrong.
      for (auto& piece : pieces)
        if (!IsInt(piece)) return "\"" + cell + "\" is not a list of whole numbers";
      return {};
    }
  }
  // All seven kinds return inside the switch. This line is for a value outside the enumeration and
  // keeps the function from ending without a result.
  return {};
}
