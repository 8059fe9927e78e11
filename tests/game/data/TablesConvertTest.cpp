// The rules of the content-table converters: the special columns and the
// lookups the game makes on the tables. Rows are written as the files are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvLoader.h"
#include "data/CsvTableConvertAnimation.h"
#include "data/CsvTableConvertBullet.h"
#include "data/CsvTableConvertEffect.h"
#include "data/CsvTableConvertEntity.h"
#include "data/CsvTableConvertGameplayGuide.h"
#include "data/CsvTableConvertLevel.h"
#include "data/CsvTableConvertLoot.h"
#include "data/CsvTableConvertLootBonus.h"
#include "data/CsvTableConvertPlayerRole.h"
#include "data/CsvTableConvertPlayerRoleAttack.h"
#include "data/CsvTableConvertPlayerRoleGrowth.h"
#include "data/CsvTableConvertPlayerRoleGrowthExchange.h"
#include "data/CsvTableConvertRotaryTable.h"
#include "data/TableIdOrder.h"
#include "engine/Log.h"

namespace {

// A Landscape file: marker, a free row, the column names, then the rows.
CsvKeyedTable Rows(const std::string& header, const std::vector<std::string>& rows) {
  // Each row gets a line break after it, but a quoted cell may hold breaks of its own, which is
  // how the multi-line cells below are written.
  std::string text = "FieldOrientation=Landscape\nfree\n" + header + "\n";
  for (auto& r : rows) text += r + "\n";
  CsvKeyedTable out;
  // EXPECT, because an ASSERT cannot be used in a function that returns a value. After a failed
  // load the test goes on with whatever out holds.
  EXPECT_TRUE(CsvLoader().LoadBytes("test.csv", text, out));
  return out;
}

// Runs one converter over rows written inline and returns a fresh table. Callers name the
// converter and table types, and the header must list the columns in the order of the cells. The
// name "test.csv" reappears in logged messages, which
// MissingColumnIsReportedOnceAndLeavesTheDefault compares word for word.
template <class Convert, class Table>
Table ConvertRows(const std::string& header, const std::vector<std::string>& rows) {
  Table table;
  Convert::Convert(Rows(header, rows), table, "test.csv");
  return table;
}

// --- Animation "SkeletonData": a cell of lines --------------------------------

struct LinesCase {
  const char* name;
  std::string cell;  // as written in the file (quoted)
  std::vector<std::string> lines;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class SkeletonDataLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SkeletonDataLines, SplitsIntoLines) {
  // The cell lands in the fourth of nine columns: three commas lead up to it and five empty cells
  // follow.
  auto table = ConvertRows<CsvTableConvertAnimation, TableAnimation>(
      "Id,AnimationNameMapping,ArmatureDataName,SkeletonData,SpineMix,SpineSkins,CsbFilePath,Rotation,Scale",
      {"A,,," + GetParam().cell + ",,,,,"});
  ASSERT_NE(table.Find("A"), nullptr);
  EXPECT_EQ(table.Find("A")->SkeletonData, GetParam().lines);
}

// Lines follow the same rule as split pieces: a break at the end adds no empty line, an empty line
// in the middle stays. The CR of a CRLF pair is not part of the line, and an empty cell gives no
// lines at all.
INSTANTIATE_TEST_SUITE_P(
    Animation, SkeletonDataLines,
    ::testing::Values(LinesCase{"TwoLinesEndingInBreak", "\"r/t.skel\nr/t.atlas\n\"", {"r/t.skel", "r/t.atlas"}},
                      LinesCase{"CrLfLines", "\"r/t.skel\r\nr/t.atlas\"", {"r/t.skel", "r/t.atlas"}},
                      LinesCase{"OneLine", "r/t.skel", {"r/t.skel"}}, LinesCase{"Empty", "", {}},
                      LinesCase{"EmptyMiddleLineKept", "\"a\n\nb\"", {"a", "", "b"}}),
    [](const auto& info) { return info.param.name; });

TEST(TablesAnimation, NameMappingMapsLogicalClipsAndSkins) {
  auto table = ConvertRows<CsvTableConvertAnimation, TableAnimation>(
      "Id,AnimationNameMapping,ArmatureDataName,SkeletonData,SpineMix,SpineSkins,CsbFilePath,Rotation,Scale",
      {"A,\"Idle,stand\nRun\",Arm,,,\"Lv1,tiger_1\nLv2,tiger_2\",,,"});
  const CiAnimation* a = table.Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AnimationNameMapping.at("Idle"), "stand");
  EXPECT_EQ(a->AnimationNameMapping.at("Run"), "");  // a line with only a name maps it to no clip
  // A clip that is not listed has no key at all, which callers can tell apart from "Run", whose
  // key exists with an empty value.
  EXPECT_EQ(a->AnimationNameMapping.count("Hurt"), 0u);
  EXPECT_EQ(a->SpineSkins.at("Lv2"), "tiger_2");
  EXPECT_EQ(a->ArmatureDataName, "Arm");
}

// --- Entity --------------------------------------------------------------------

const char kEntityHeader[] =
    "Id,Color,IdSprite,IdSpriteShadow,AnimationId,EffectId,AudioId,BoundingBoxRadius,BoundingBoxSize,"
    "BoundingBoxCenterPosition,HurtByExplosionEnabled,HurtByImpactEnabled,CanImpactDie,Hp,HpMax,FallEnabled,"
    "ConnectFirst,ConnectableToIds,FormNames,AdditionalData";

struct ConnectableCase {
  const char* name;
  std::string cell;
  // The distinct ids expected, since the test compares their number with the size of the map.
  std::vector<std::string> ids;
};

class EntityConnectable : public ::testing::TestWithParam<ConnectableCase> {};

// Ids become keys with empty values, so a lookup by id answers whether two entities connect, and
// an id listed twice counts once.
TEST_P(EntityConnectable, BecomesAnIdMap) {
  auto table = ConvertRows<CsvTableConvertEntity, TableEntity>(
      kEntityHeader, {"E,Red,,,A,F,,36,\"72,72\",\"0,0\",True,False,False,1,1,,True," + GetParam().cell + ",,"});
  const CiEntity* e = table.Find("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ConnectableToIds.size(), GetParam().ids.size());
  for (auto& id : GetParam().ids) {
    // Checked first because at() throws on a missing key.
    ASSERT_EQ(e->ConnectableToIds.count(id), 1u) << id;
    EXPECT_EQ(e->ConnectableToIds.at(id), "");
  }
}

// A cell with a comma in it has to be quoted, or the second id would slide into the next column.
INSTANTIATE_TEST_SUITE_P(
    Entity, EntityConnectable,
    ::testing::Values(ConnectableCase{"Empty", "", {}}, ConnectableCase{"One", "EliminationRed", {"EliminationRed"}},
                      ConnectableCase{"Two", "\"EliminationRed,BombCross\"", {"EliminationRed", "BombCross"}},
                      ConnectableCase{"Repeated", "\"A,A\"", {"A"}}),
    [](const auto& info) { return info.param.name; });

// The row mixes spellings on purpose: True, false, 0, FALSE and an empty cell. "0" has to read as
// false here, which is the rule of Parser::ParseBoolean and not that of Convert::ToBoolean.
TEST(TablesEntity, ReadsTypedColumnsAndEmptyBooleansAsTrue) {
  auto table = ConvertRows<CsvTableConvertEntity, TableEntity>(
      kEntityHeader, {"BombCross,,S,,A,F,Au,36.5,\"72,64\",\"1.5,-2\",True,false,0,3,4,,FALSE,,\"Cross,Row\","
                      "\"Data(IsBomb=\"\"True\"\")\""});
  const CiEntity* e = table.Find("BombCross");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->BoundingBoxRadius, 36.5f);
  EXPECT_EQ(e->BoundingBoxSize, (CiSize{72, 64}));
  EXPECT_EQ(e->BoundingBoxCenterPosition, (CiPoint{1.5f, -2}));
  EXPECT_TRUE(e->HurtByExplosionEnabled);
  EXPECT_FALSE(e->HurtByImpactEnabled);
  EXPECT_FALSE(e->CanImpactDie);
  EXPECT_TRUE(e->FallEnabled);  // empty cell: the entity falls
  EXPECT_FALSE(e->ConnectFirst);
  EXPECT_EQ(e->Hp, 3);
  EXPECT_EQ(e->HpMax, 4);
  EXPECT_EQ(e->FormNames, (std::vector<std::string>{"Cross", "Row"}));
  // Inside a quoted cell a doubled quote stands for one quote, so IsBomb=""True"" arrives as
  // IsBomb="True".
  EXPECT_EQ(e->AdditionalData, "Data(IsBomb=\"True\")");
}

TEST(TablesEntity, LaterRowWithTheSameIdReplacesAndTableIsNotCleared) {
  TableEntity table;
  // Puts in a row that neither file below contains; it must survive both conversions.
  table["Kept"].Id = "Kept";
  CsvTableConvertEntity::Convert(Rows(kEntityHeader, {"E,Red,,,A,F,,,,,,,,1,1,,,,,"}), table, "test.csv");
  // The second file has the same id E, and its Color and Hp win over those of the first. A caller
  // that wants only the new rows has to clear the table itself.
  CsvTableConvertEntity::Convert(Rows(kEntityHeader, {"E,Blue,,,A,F,,,,,,,,2,2,,,,,"}), table, "test.csv");
  ASSERT_NE(table.Find("E"), nullptr);
  EXPECT_EQ(table.Find("E")->Color, "Blue");
  EXPECT_EQ(table.Find("E")->Hp, 2);
  EXPECT_NE(table.Find("Kept"), nullptr);
}

// --- Roles and attacks ---------------------------------------------------------

struct AttackTypeCase {
  const char* type;
  int kind;
};

class AttackTypeKinds : public ::testing::TestWithParam<AttackTypeCase> {};

// The type is matched by exact spelling, so "melee" and an empty cell both give KindUnknown. The
// row also checks the effect cell: in "Hit,Fx,hit" the first piece is the event and the other two
// form the pair stored under it.
TEST_P(AttackTypeKinds, MapToTheAttackKinds) {
  auto table = ConvertRows<CsvTableConvertPlayerRoleAttack, TablePlayerRoleAttack>(
      "Id,AttackType,BulletId,BulletLaunchPoint,BulletDelay,HurtDelay,BulletTarget,BulletTargetOffset,"
      "BulletTargetRandomOffset,MeleeEffectAnimationPlayDelay,EffectAnimation",
      {std::string("A,") + GetParam().type + ",B,\"30,60\",0.2,0.25,1,\"0,10\",\"20,20\",0.1,\"Hit,Fx,hit\""});
  const CiPlayerRoleAttack* a = table.Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetKind(), GetParam().kind);
  EXPECT_EQ(a->BulletTargetRandomOffset, (CiPoint{20, 20}));
  // ASSERT, since the next line reads element 0.
  ASSERT_EQ(a->EffectAnimation.at("Hit").size(), 1u);
  EXPECT_EQ(a->EffectAnimation.at("Hit")[0], (std::pair<std::string, std::string>{"Fx", "hit"}));
}

INSTANTIATE_TEST_SUITE_P(PlayerRoleAttack, AttackTypeKinds,
                         ::testing::Values(AttackTypeCase{"Melee", CiPlayerRoleAttack::KindMelee},
                                           AttackTypeCase{"RemoteCurve", CiPlayerRoleAttack::KindRemoteCurve},
                                           AttackTypeCase{"RemoteStraightLine",
                                                          CiPlayerRoleAttack::KindRemoteStraightLine},
                                           AttackTypeCase{"melee", CiPlayerRoleAttack::KindUnknown},
                                           AttackTypeCase{"", CiPlayerRoleAttack::KindUnknown}));

// The parameterised cases above compare against the named constants and would still pass if these
// were renumbered. Pinning 2, 0 and 1 here catches that.
TEST(TablesAttackKinds, HaveTheNumbersTheAttackCodeUses) {
  EXPECT_EQ(CiPlayerRoleAttack::KindOf("Melee"), 2);
  EXPECT_EQ(CiPlayerRoleAttack::KindOf("RemoteCurve"), 0);
  EXPECT_EQ(CiPlayerRoleAttack::KindOf("RemoteStraightLine"), 1);
}

// Levels count from 1, so level 2 is the second entry of AttackIds. Levels outside the list,
// including 0 and negative ones, give a null pointer, so callers have to test the result before
// they use it.
TEST(TablesPlayerRole, AttackLevelsFollowTheAttackIds) {
  auto table = ConvertRows<CsvTableConvertPlayerRole, TablePlayerRole>(
      "Id,Name,Color,IdSprite,AnimationId,EffectId,AudioId,EliminationEntityIds,CollectEffectPosition,"
      "CollectFinishDelay,BoundingBoxSize,BoundingBoxCenterPosition,AttackIds,Hp,HpMax,MoveSpeed,"
      "SkillPromptPosition,SkillLaunchPoint,SkillLaunchDelay,GrowthLoc",
      {"PlayerRoleTiger,N,Red,,A,,,\"EliminationRed,TransformRed\",\"0,60\",0.4,\"80,100\",\"0,50\","
       "\"AttackTiger1,AttackTiger2\",100,100,320,\"0,130\",\"20,60\",0.3,2"});
  const CiPlayerRole* r = table.Find("PlayerRoleTiger");
  ASSERT_NE(r, nullptr);
  struct {
    int level;
    const char* id;  // null: no attack of that level
  } cases[] = {{1, "AttackTiger1"}, {2, "AttackTiger2"}, {0, nullptr}, {3, nullptr}, {-1, nullptr}};
  for (auto& c : cases) {
    // A pointer, so that "no attack of that level" stays distinct from an id with empty text.
    const std::string* id = r->AttackIdOfLevel(c.level);
    if (c.id) {
      ASSERT_NE(id, nullptr) << c.level;
      EXPECT_EQ(*id, c.id);
    } else {
      EXPECT_EQ(id, nullptr) << c.level;
    }
  }
  EXPECT_EQ(r->EliminationEntityIds.size(), 2u);
  EXPECT_EQ(r->GrowthLoc, 2);
}

// Row ids are the role id, an underscore and the grade. GradesOf starts at grade 1 and stops at
// the first gap: R has R_1 to R_3 and gives three rows, while Q has Q_1 and Q_3 and gives only the
// first.
TEST(TablesPlayerRoleGrowth, HighestGradeIsTheRunOfGradeRows) {
  const char* header =
      "Id,Grade,Skin,Material1,Material2,AttackValue,IconId,SkillIconId,SkillNeed,SkillEntityId,SkillFormNames,"
      "SkillPromptIconId,SkillAdditionalAttackValue,SkillDescription,RoleDescription";
  auto table = ConvertRows<CsvTableConvertPlayerRoleGrowth, TablePlayerRoleGrowth>(
      header, {"R_1,1,Lv1,5,0,10,,,12,S,Cross,,5,,", "R_2,2,Lv1,20,4,14,,,11,S,Cross,,10,,",
               "R_3,3,Lv2,0,0,18,,,10,S,\"Cross,Row\",,15,,", "Q_1,1,Lv1,5,0,10,,,12,S,,,5,,",
               "Q_3,3,Lv1,5,0,10,,,12,S,,,5,,"});
  EXPECT_EQ(table.GradesOf("R").size(), 3u);
  // Index 2 holds grade 3, as the list starts with grade 1.
  EXPECT_EQ(table.GradesOf("R")[2]->SkillFormNames, (std::vector<std::string>{"Cross", "Row"}));
  EXPECT_EQ(table.GradesOf("Q").size(), 1u);  // grade 2 missing: the run stops there
  EXPECT_TRUE(table.GradesOf("Nobody").empty());
}

// --- Effects and bullets -------------------------------------------------------

TEST(TablesEffect, ParticleGroupsAndEffectAnimations) {
  // Both cells hold one entry per line with the event name first. For particles all further pieces
  // are names, so the two Fly lines add up to P1, P2, P4. For animations exactly the next two
  // pieces count, so "extra" is ignored.
  auto table = ConvertRows<CsvTableConvertEffect, TableEffect>(
      "Id,EffectParticle,EffectAnimation",
      {"E,\"Fly,P1,P2\nStart,P3\nFly,P4\nLonely\",\"Die,Arm,die\nDie,Arm,ring,extra\nShort,Arm\""});
  const CiEffect* e = table.Find("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->EffectParticle.at("Fly"), (std::vector<std::string>{"P1", "P2", "P4"}));  // events accumulate
  EXPECT_EQ(e->EffectParticle.at("Start"), (std::vector<std::string>{"P3"}));
  EXPECT_EQ(e->EffectParticle.count("Lonely"), 0u);  // a bare event names no particle
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(e->EffectAnimation.at("Die"), (Pairs{{"Arm", "die"}, {"Arm", "ring"}}));
  EXPECT_EQ(e->EffectAnimation.count("Short"), 0u);  // event and armature only: nothing
}

// Bullets read their particle cell by the same grouping rule as effects, with one list per event.
TEST(TablesBullet, ParticleGroupsByEvent) {
  auto table = ConvertRows<CsvTableConvertBullet, TableBullet>(
      "Id,IdSprite,AnimationId,EffectParticle,EffectAnimation,Speed", {"B,,A,\"Fly,P1,P2\nStart,P3\",,900"});
  const CiBullet* b = table.Find("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->EffectParticle.at("Fly"), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(b->EffectParticle.at("Start"), (std::vector<std::string>{"P3"}));
  EXPECT_FLOAT_EQ(b->Speed, 900);
}

// --- Levels --------------------------------------------------------------------

TEST(TablesLevel, ListsAndShortTargetValues) {
  // Row 4 leaves out the positions, ids and weights that row 3 fills in, to show that a sparse row
  // still loads and its fields keep their defaults.
  auto table = ConvertRows<CsvTableConvertLevel, TableLevel>(
      "Id,MapFileName,MapPosition,SceneMapFileName,SceneMapPosition,Steps,EliminationIds,"
      "EliminationAppearingProbabilities,TargetNames,TargetValues,Description,ActionPoints,ObtainedLotteryChance,"
      "DiamondsToConverToLotteryChance,BgmId,Name",
      {"3,maps/b.tmx,\"0,0\",maps/s.tmx,\"0,800\",22,\"EliminationRed,EliminationBlue\",\"20,20,20,20,20\","
       "\"EliminationBlue,Enemy\",15,,5,1,30,bgmLevel,",
       "4,maps/b.tmx,,maps/s.tmx,,22,,,Enemy,1,,5,1,30,,"});
  const CiLevel* l = table.Find("3");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->TargetNames.size(), 2u);
  EXPECT_EQ(l->TargetValues, (std::vector<int>{15}));  // fewer values than names is valid
  EXPECT_EQ(l->EliminationAppearingProbabilities, (std::vector<int>{20, 20, 20, 20, 20}));
  EXPECT_EQ(l->SceneMapPosition, (CiPoint{0, 800}));
  ASSERT_NE(table.Find("4"), nullptr);
  EXPECT_TRUE(table.Find("4")->EliminationAppearingProbabilities.empty());  // loaded; the check flags it
  // An empty cell writes nothing, so the point keeps its initial 0,0.
  EXPECT_EQ(table.Find("4")->MapPosition, (CiPoint{0, 0}));
}

// --- Lottery bonus: cumulative rates -------------------------------------------

TEST(TablesLootBonus, RateIsACumulativeThreshold) {
  // Rates are running totals out of 1000, not single chances. For G the limits 500, 800 and 1000
  // give the rows 500, 300 and 200 of the 1000 rolls from 0 to 999.
  auto table = ConvertRows<CsvTableConvertLootBonus, TableLootBonus>(
      "Id,ItemID,Num,Rate,Icon", {"\"G,1\",1,5,500,d.png", "\"G,2\",5,1,800,r.png", "\"G,3\",2,100,1000,g.png",
                                  "\"H,1\",2,50,300,g.png", "\"H,2\",3,2,950,m.png", "\"H,4\",1,1,1000,d.png"});
  auto g = table.Group("G");
  ASSERT_EQ(g.size(), 3u);
  struct {
    int roll;
    const char* id;  // null: nothing won
  } cases[] = {{0, "G,1"}, {499, "G,1"}, {500, "G,2"}, {799, "G,2"}, {800, "G,3"}, {999, "G,3"}};
  // Pick takes the first row whose Rate is above the roll: 499 is below 500 and wins "G,1", while
  // 500 is not and moves on to "G,2". The rows must therefore come in rising order of Rate.
  for (auto& c : cases) {
    const CiLootBonus* row = TableLootBonus::Pick(g, c.roll);
    ASSERT_NE(row, nullptr) << c.roll;
    EXPECT_EQ(row->Id, c.id) << c.roll;
  }
  // Group collects "H,1", "H,2" and so on until a number is missing, the same run rule as for
  // growth grades.
  auto h = table.Group("H");
  ASSERT_EQ(h.size(), 2u);  // "H,3" is missing, so "H,4" is never reached
  EXPECT_EQ(TableLootBonus::Pick(h, 949)->Id, "H,2");
  EXPECT_EQ(TableLootBonus::Pick(h, 950), nullptr);  // rates ending below 1000 leave the rest empty
  EXPECT_TRUE(table.Group("None").empty());
}

// Header and row are built side by side so that slot n must return "G" followed by n. Slot 7 is
// left blank in the middle: a lookup shifted by one column would return the empty text for the
// wrong slot.
TEST(TablesLoot, SlotsOneToTwelveNameTheirOwnColumn) {
  std::string header = "Id";
  std::string row = "5";
  for (int n = 1; n <= 12; ++n) {
    header += ",BonusID" + std::to_string(n);
    row += n == 7 ? std::string(",") : ",G" + std::to_string(n);
  }
  auto table = ConvertRows<CsvTableConvertLoot, TableLoot>(header, {row});
  const CiLoot* loot = table.Find("5");
  ASSERT_NE(loot, nullptr);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(loot->BonusIdOfSlot(n), n == 7 ? "" : "G" + std::to_string(n)) << n;
  // The slots next to both ends give an empty text, the same answer as a blank slot, so callers
  // cannot tell the two apart.
  EXPECT_EQ(loot->BonusIdOfSlot(0), "");
  EXPECT_EQ(loot->BonusIdOfSlot(13), "");
}

// --- Guide steps ---------------------------------------------------------------

TEST(TablesGameplayGuide, StepsGroupByLevelAndSortByStepNumber) {
  // An id is the level, a dot and the step number. The step is compared as a whole number, so
  // "3.10" is step 10 and follows "3.2"; read as a decimal it would equal "3.1". The rows are
  // listed out of order so that the sorting shows.
  auto table = ConvertRows<CsvTableConvertGameplayGuide, TableGameplayGuide>(
      "Id,DialogueIds,EliminatingSequence",
      {"3.10,D10,", "3.2,D2,\"1,1|2,1\"", "3.1,\"D1a,D1b\",\"2,4|3,4|4,4\"", "Demo.1,DD,", "NoStep,DX,"});
  auto steps = table.StepsOfLevel("3");
  std::vector<std::string> ids;
  for (auto* s : steps) ids.push_back(s->Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"3.1", "3.2", "3.10"}));
  EXPECT_EQ(steps[0]->DialogueIds, (std::vector<std::string>{"D1a", "D1b"}));
  // The sequence is kept as raw text; the converter does not split it at "|" or ",".
  EXPECT_EQ(steps[0]->EliminatingSequence, "2,4|3,4|4,4");
  // Groups the steps under their level id, here "3" and "Demo".
  auto all = table.StepsByLevel();
  EXPECT_EQ(all.size(), 2u);  // "NoStep" has no "." and is not a step
  EXPECT_EQ(all.at("Demo").size(), 1u);
  EXPECT_TRUE(table.StepsOfLevel("NoStep").empty());
}

// --- Ordered lookups -----------------------------------------------------------

TEST(TablesRotaryTable, OverlappingRangesResolveToTheFirstRowInIdOrder) {
  // Both ends of a range belong to it. At 45 the rows "10" (0 to 90) and "2" (45 to 135) both
  // match and "2" wins by id order; at 135 it also wins over "3". Only past 135 does "3" get its
  // turn, and 181 lies in no range and gives null.
  auto table = ConvertRows<CsvTableConvertRotaryTable, TableRotaryTable>(
      "Id,Degree1,Degree2,Gold,Diamond,GrowthMaterial1,GrowthMaterial2,PlayerRoleId",
      {"10,0,90,1,,,,", "2,45,135,2,,,,", "3,135,180,3,,,,PlayerRoleOwl"});
  struct {
    float degree;
    const char* id;
  } cases[] = {{0, "10"}, {30, "10"}, {45, "2"}, {90, "2"}, {135, "2"}, {135.5f, "3"}, {180, "3"}, {181, nullptr}};
  for (auto& c : cases) {
    const CiRotaryTable* row = table.FindByDegree(c.degree);
    if (c.id) {
      ASSERT_NE(row, nullptr) << c.degree;
      EXPECT_EQ(row->Id, c.id) << c.degree;  // "2" before "10": ids are numbers
    } else {
      EXPECT_EQ(row, nullptr) << c.degree;
    }
  }
}

// Ids made of digits compare by value and come before texts. "01" and "1" have the same value, so
// their text decides and "01" comes first. "-1" sorts after "1", so it is treated as a text and
// not as a negative number. Equal ids give false, which std::sort requires of its comparison.
TEST(TablesIdOrder, NumbersByValueFirstThenTexts) {
  struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {{"2", "10", true}, {"10", "2", false}, {"10", "A", true}, {"A", "10", false},
               {"A", "B", true}, {"01", "1", true}, {"1", "1", false},  {"", "1", false},
               {"-1", "1", false}, {"99999999999999999999", "1", false}};
  for (auto& c : cases) EXPECT_EQ(TableIdOrder::Less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// Sorting the ids as text would give 1, 10, 2; the rows are fed in as 10, 2, 1 so that file order
// fails too.
TEST(TablesPlayerRoleGrowthExchange, RowsComeInNumericIdOrder) {
  auto table = ConvertRows<CsvTableConvertPlayerRoleGrowthExchange, TablePlayerRoleGrowthExchange>(
      "Id,Material1Range1,Material1Range2,DiamondsForMaterial1,Material2Range1,Material2Range2,DiamondsForMaterial2",
      {"10,41,200,90,21,100,90", "2,11,40,30,6,20,30", "1,1,10,10,1,5,10"});
  std::vector<std::string> ids;
  for (auto* row : table.SortedRows()) ids.push_back(row->Id);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "10"}));
}

TEST(TablesConvert, MissingColumnIsReportedOnceAndLeavesTheDefault) {
  // The capture has to exist before the conversion, or the message would be logged without being
  // recorded.
  engine::LogCapture capture;
  // Two rows lack the column, yet one message is expected, so the report is made per file and not
  // per row.
  auto table = ConvertRows<CsvTableConvertRotaryTable, TableRotaryTable>(
      "Id,Degree1,Gold,Diamond,GrowthMaterial1,GrowthMaterial2,PlayerRoleId", {"1,5,1,,,,", "2,6,1,,,,"});
  ASSERT_NE(table.Find("1"), nullptr);
  EXPECT_FLOAT_EQ(table.Find("1")->Degree2, 0);
  auto messages = capture.messages("data");
  // Has to hold before messages[0] is read below.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "test.csv: missing column Degree2");
}

}  // namespace
