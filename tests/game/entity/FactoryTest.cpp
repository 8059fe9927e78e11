// The factories: which components each kind of row gives, the enemy
// fallback, and the rows and files a factory cannot do without.
#include <memory>

#include "../combat/CombatFixture.h"
#include "entity/ComAttack.h"
#include "entity/ComAttachable.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComBulletFly.h"
#include "entity/ComGrade.h"
#include "entity/ComHpBar.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "engine/DrawNode.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "entity/BulletFactory.h"
#include "entity/ComActionTimeline.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComConnect.h"
#include "entity/ComDebug.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSprite.h"
#include "entity/ComZOrder.h"
#include "entity/DecorationFactory.h"
#include "entity/EnemyFactory.h"
#include "entity/EntityFactory.h"
#include "entity/FactoryAnimationEntity.h"
#include "entity/NodePath.h"
#include "entity/PlayerRoleFactory.h"
#include "entity/SpriteFactory.h"

namespace {
// Builds single entities from small hand-written rows and checks what each factory makes of them:
// components, starting animation, draw order and reported errors. SetUp fills the tables with rows
// that refer to one another by id, so an entity, enemy, role or bullet row leads on to its
// animation, and some also to effect, audio or attack rows. Tests add or alter rows before calling
// Create, since the factories read the tables at that point. Build then hands the result to the
// scene, and DataErrors shows what was reported on the way.
class Factory : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The mapping leads from the name used in code to the movement name in the armature, so
    // playing "Ground" on this body means "land".
    AddAnimation("AnimGem", {{"Init", "appear"}, {"Idle", "idle"}, {"Ground", "land"}}, "Gem");
    // Armature and skeleton stay empty here, which leaves the layout file as the only source of a
    // body.
    AddAnimation("AnimBody", {{"Idle", "still"}, {"Hp1", "crack"}}, "", {}, "layouts/body.csb");
    // With no armature, skeleton or layout, an entity on this row can show nothing but its sprite.
    AddAnimation("AnimPlain", {}, "");
    AddAnimation("AnimHero", {{"Idle", "stand"}, {"Run", "walk"}, {"PettyAction", "fidget"}, {"Die", "fall"}}, "",
                 {"skeletons/hero.skeleton.xml", "skeletons/hero.atlas"});
    (*TableAnimation::GetInstance())["AnimHero"].SpineSkins = {{"Lv1", "hero_a"}, {"Lv2", "hero_b"}};
    AddAnimation("AnimBolt", {{"Fly", "fly"}}, "Bolt");

    // Both maps use "Die" as key. A particle entry lists names, while an animation entry lists
    // pairs of armature and movement.
    CiEffect effect;
    effect.Id = "Fx";
    effect.EffectParticle = {{"Die", {"Puff"}}};
    effect.EffectAnimation = {{"Die", {{"Gem", "appear"}}}};
    (*TableEffect::GetInstance())["Fx"] = effect;

    // Three outcomes for a sprite row: a picture that loads, a file that is missing and is
    // reported, and an empty name that gives no sprite and no error.
    AddSprite("SpriteDot", "pictures/dot.png");
    AddSprite("SpriteGone", "pictures/nowhere.png");
    AddSprite("SpriteEmpty", "");
    CiAudioEvent audio;
    audio.Id = "Sounds";
    audio.Mapping = {{"Die", "PieceDie"}};
    (*TableAudioEvent::GetInstance())["Sounds"] = audio;

    CiEnemy enemy;
    enemy.Id = "Slime";
    enemy.AnimationId = "AnimHero";
    enemy.EffectId = "Fx";
    enemy.BoundingBoxSize = {90, 70};
    // Half of the height 70, so the box stands on the entity's origin instead of being centred on
    // it. Effects are expected at this point too.
    enemy.BoundingBoxCenterPosition = {0, 35};
    enemy.Hp = enemy.HpMax = 60;
    enemy.HpBarPosition = {0, 90};
    enemy.SkillLaunchPoint = {-20, 35};
    enemy.SkillLaunchDelay = 0.4f;
    enemy.AttackResistanceColors = {"Red", "Blue"};
    enemy.AttackResistancePromptPosition = {0, 115};
    (*TableEnemy::GetInstance())["Slime"] = enemy;

    // The kind serves as AttackType and as the end of the id, which gives AttackMelee,
    // AttackRemoteCurve and AttackRemoteStraightLine.
    for (const char* kind : {"Melee", "RemoteCurve", "RemoteStraightLine"}) {
      CiPlayerRoleAttack attack;
      attack.Id = std::string("Attack") + kind;
      attack.AttackType = kind;
      attack.BulletId = "Bolt";
      attack.BulletLaunchPoint = {30, 60};
      attack.HurtDelay = 0.25f;
      attack.EffectAnimation = {{"Hit", {{"Gem", "land"}}}};
      (*TablePlayerRoleAttack::GetInstance())[attack.Id] = attack;
    }
    CiPlayerRole role;
    role.Id = "Hero";
    role.Name = "RoleNameHero";
    role.Color = "Green";
    role.AnimationId = "AnimHero";
    role.EffectId = "Fx";
    role.AudioId = "Sounds";
    role.EliminationEntityIds = {"Gem", "GemToo"};
    role.CollectEffectPosition = {0, 60};
    role.CollectFinishDelay = 0.4f;
    // The order here decides the attack level, and it differs on purpose from the order in which
    // the rows were added: level 1 is the curve, 2 the melee attack, 3 the straight line.
    role.AttackIds = {"AttackRemoteCurve", "AttackMelee", "AttackRemoteStraightLine"};
    role.Hp = role.HpMax = 100;
    role.SkillPromptPosition = {0, 130};
    role.SkillLaunchPoint = {20, 60};
    role.SkillLaunchDelay = 0.3f;
    role.GrowthLoc = 4;
    (*TablePlayerRole::GetInstance())["Hero"] = role;
    // The grade names match the SpineSkins keys of AnimHero, so Lv2 leads to the skin hero_b.
    AddGrowthRows("Hero", {"Lv1", "Lv2"});

    CiBullet bullet;
    bullet.Id = "Bolt";
    bullet.AnimationId = "AnimBolt";
    bullet.Speed = 900;
    // A bullet row carries its effect maps itself instead of naming a row of the effect table.
    bullet.EffectParticle = {{"Fly", {"Puff"}}};
    bullet.EffectAnimation = {{"Die", {{"Gem", "appear"}}}};
    (*TableBullet::GetInstance())["Bolt"] = bullet;

    CiDecoration decoration;
    decoration.Id = "Tree";
    // A decoration names its armature directly and needs no animation row.
    decoration.ArmatureDataName = "Tree";
    decoration.Anim = {{"Show", "sway"}};
    (*TableDecoration::GetInstance())["Tree"] = decoration;
  }

  // Armature, skeleton and layout are three separate sources of a body; a source left empty is
  // absent from the row.
  static void AddAnimation(const std::string& id, std::unordered_map<std::string, std::string> mapping,
                           const std::string& armature, std::vector<std::string> skeleton = {},
                           const std::string& layout = "") {
    CiAnimation row;
    row.Id = id;
    row.AnimationNameMapping = std::move(mapping);
    row.ArmatureDataName = armature;
    row.SkeletonData = std::move(skeleton);
    row.CsbFilePath = layout;
    (*TableAnimation::GetInstance())[id] = row;
  }
  static void AddSprite(const std::string& id, const std::string& file) {
    CiSprite row;
    row.Id = id;
    row.FileName = file;
    // None of these values is a default, and the two scales differ, so a column that is dropped or
    // swapped on the way to the sprite shows up.
    row.Position = {3, 4};
    row.Scale = {2, 3};
    row.LocalZOrder = 5;
    row.Rotation = 15;
    (*TableSprite::GetInstance())[id] = row;
  }
  // Returns the row as stored in the table, so a caller can still change a column before Create
  // reads it.
  static CiEntity& AddEntity(const std::string& id, const std::string& animation, const std::string& sprite = "",
                             const std::string& audio = "") {
    CiEntity row;
    row.Id = id;
    row.Color = "Red";
    row.IdSprite = sprite;
    row.AnimationId = animation;
    row.EffectId = "Fx";
    row.AudioId = audio;
    row.BoundingBoxRadius = 36;
    row.BoundingBoxSize = {72, 72};
    row.BoundingBoxCenterPosition = {1, 2};
    // Hp and HpMax differ so that a mix-up of the two columns would be noticed.
    row.Hp = 2;
    row.HpMax = 3;
    row.HurtByImpactEnabled = true;
    row.FallEnabled = true;
    row.ConnectFirst = true;
    // The piece accepts its own id, which lets a test check connections without a second row.
    row.ConnectableToIds = {{id, ""}};
    row.FormNames = {"Cross"};
    return (*TableEntity::GetInstance())[id] = row;
  }
  // Builds and puts the entity on stage (so it is released with the scene).
  Entity* Build(Entity* e) {
    // Null passes through unchanged, so the caller's own ASSERT_NE reports the failed build.
    if (e != nullptr) scene->addChild(e);
    return e;
  }
};
}  // namespace

// Walks through the body sources: armature, layout with sprite, sprite alone, and none. A missing
// picture or audio row is reported but still gives an entity, unlike the missing animation and
// effect rows tested further down.
TEST_F(Factory, BoardEntityBodyDependsOnItsAnimationRow) {
  struct Case {
    const char* animation;
    const char* sprite;
    const char* audio;
    bool armature, timeline, hasSprite;
    // Expected size of the audio mapping; only the "Sounds" row has an entry, so it is 1 there and
    // 0 elsewhere.
    size_t audioEntries;
    // Errors are counted exactly. The last case expects 2, one for the sprite row and one for the
    // audio row, while an empty id or file name adds none.
    size_t dataErrors;
  } cases[] = {
      {"AnimGem", "", "", true, false, false, 0, 0},
      {"AnimBody", "SpriteDot", "Sounds", false, true, true, 1, 0},
      {"AnimPlain", "SpriteDot", "", false, false, true, 0, 0},
      {"AnimPlain", "SpriteEmpty", "", false, false, false, 0, 0},
      {"AnimPlain", "SpriteGone", "", false, false, false, 0, 1},           // picture missing
      {"AnimPlain", "SpriteNoRow", "NoSuchAudio", false, false, false, 0, 2},  // no rows
  };
  int n = 0;
  for (const Case& c : cases) {
    // Cleared for each case, or the error of the missing picture would be counted again in the
    // case after it.
    ClearDataErrors();
    // A new id per case gives each its own row, Piece0 to Piece5.
    const std::string id = "Piece" + std::to_string(n++);
    AddEntity(id, c.animation, c.sprite, c.audio);
    Entity* e = Build(EntityFactory::Create(id));
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->GetConfigId(), id);
    EXPECT_EQ(e->getLocalZOrder(), 100);
    auto armature = e->GetComponent<ComArmature>();
    auto timeline = e->GetComponent<ComActionTimeline>();
    auto sprite = e->GetComponent<ComSprite>();
    EXPECT_EQ(armature != nullptr, c.armature) << id;
    EXPECT_EQ(timeline != nullptr, c.timeline) << id;
    EXPECT_EQ(sprite != nullptr, c.hasSprite) << id;
    if (armature) {
      EXPECT_EQ(armature->GetArmatureMain()->getParent(), e);
      // The body plays its "Idle" movement straight after Create, although the mapping also has
      // "Init".
      EXPECT_EQ(armature->GetArmatureMain()->getAnimation()->getCurrentMovementID(), "idle");
    }
    if (timeline) {
      EXPECT_EQ(timeline->GetNode()->getParent(), e);
      EXPECT_TRUE(ComActionTimeline::IsPlaying(timeline->GetTimeline(), "still"));
    }
    if (sprite) {
      engine::Sprite* s = sprite->GetSpriteMain();
      EXPECT_EQ(s->getParent(), e);
      EXPECT_EQ(s->getPosition(), engine::Vec2(3, 4));
      EXPECT_FLOAT_EQ(s->getRotation(), 15.f);
      EXPECT_FLOAT_EQ(s->getScaleX(), 2.f);
      EXPECT_FLOAT_EQ(s->getScaleY(), 3.f);
    }
    // The audio component exists even without an AudioId; its mapping is then simply empty.
    ASSERT_NE(e->GetComponent<ComAudioEvent>(), nullptr);
    EXPECT_EQ(e->GetComponent<ComAudioEvent>()->mapping.size(), c.audioEntries) << id;
    EXPECT_EQ(DataErrors().size(), c.dataErrors) << id;
  }
}

TEST_F(Factory, BoardEntityGetsEveryComponentFilledFromItsRow) {
  CiEntity& row = AddEntity("Bomb", "AnimGem");
  // Two named groups of pairs in one column. The values lose their quotes, the space after the
  // comma is not part of the key, and both groups end up in the same component.
  row.AdditionalData = R"(Data(IsBomb="True");More(Color="Purple", Shape="Cross"))";
  engine::Node* top = engine::create<engine::Node>();
  scene->addChild(top);
  // Set before Create, so that both effect components can be checked for this node as their
  // target.
  LevelSceneNodes::SetTopContainer(top);
  Entity* e = Build(EntityFactory::Create("Bomb"));
  ASSERT_NE(e, nullptr);
  auto life = e->GetComponent<ComLife>();
  EXPECT_EQ(life->GetHp(), 2);
  EXPECT_EQ(life->GetHpMax(), 3);
  EXPECT_TRUE(life->hurtByImpact);
  // AddEntity switches on impact damage only, so this checks that the two flags are not filled
  // from the same column.
  EXPECT_FALSE(life->hurtByExplosion);
  EXPECT_EQ(e->GetComponent<ComEffectParticle>()->GetTargetNode(), top);
  EXPECT_EQ(e->GetComponent<ComEffectArmature>()->GetTargetNode(), top);
  EXPECT_EQ(e->GetComponent<ComBoundingRect>()->size, engine::Size(72, 72));
  EXPECT_EQ(e->GetComponent<ComBoundingCircle>()->GetCenterPosition(), engine::Vec2(1, 2));
  EXPECT_FLOAT_EQ(e->GetComponent<ComBoundingCircle>()->GetRadius(), 36.f);
  EXPECT_TRUE(e->GetComponent<ComFall>()->fallEnabled);
  EXPECT_TRUE(e->GetComponent<ComConnect>()->connectFirst);
  EXPECT_TRUE(e->GetComponent<ComConnect>()->Accepts("Bomb"));
  EXPECT_EQ(e->GetComponent<ComForms>()->formNames, std::vector<std::string>{"Cross"});
  EXPECT_NE(e->GetComponent<ComCellAssociation>(), nullptr);
  EXPECT_NE(e->GetComponent<ComImpact>(), nullptr);
  EXPECT_NE(e->GetComponent<ComAttachable>(), nullptr);
  // The component is there from the start but holds nothing yet.
  EXPECT_EQ(e->GetComponent<ComAttachable>()->GetAttached(), nullptr);
  // Property pairs follow the "Color" column, so a pair of that name wins.
  auto data = e->GetComponent<ComAdditionalData>();
  EXPECT_EQ(data->GetText("IsBomb"), "True");
  EXPECT_EQ(data->GetText("Shape"), "Cross");
  EXPECT_EQ(data->GetText("Color"), "Purple");
  // Both levels need the flag: the entity's opacity has to cascade to the armature, and the
  // armature's to its own children.
  EXPECT_TRUE(e->isCascadeOpacityEnabled());
  EXPECT_TRUE(e->GetComponent<ComArmature>()->GetArmatureMain()->isCascadeOpacityEnabled());

  // Launched effects are drawn behind the pieces in the top container.
  e->GetComponent<ComEffectArmature>()->Emit("Die");
  // "Die" in the Fx row holds a single armature pair, hence exactly one new child.
  ASSERT_EQ(top->getChildrenCount(), 1u);
  EXPECT_EQ(top->getChildren()[0]->getLocalZOrder(), -1);

  // Deaths and impacts reach whatever tracker is plugged in at the time.
  int dying = 0, impacted = 0;
  // The hooks are assigned after the entity was built and must still be called. A factory that
  // copied the hook during Create would miss both counters.
  FactoryHooks::EntityDying() = [&](void*, void*) { ++dying; };
  FactoryHooks::EntityImpacted() = [&](void*, void*) { ++impacted; };
  e->GetComponent<ComImpact>()->OnImpacted();
  EXPECT_EQ(impacted, 1);
  life->OnDying();
  EXPECT_EQ(dying, 1);
  EXPECT_TRUE(DataErrors().empty());
}

TEST_F(Factory, DebugDrawingExistsOnlyWhileSwitchedOn) {
  AddEntity("Gem", "AnimGem");
  for (bool on : {false, true}) {
    // The switch is set before the three builds because it decides whether they get the component
    // at all; the same ids are then built again with it on.
    Singleton<CfgGeneral>::GetInstance()->ShowDebugInfo = on;
    for (Entity* e : {Build(EntityFactory::Create("Gem")), Build(EnemyFactory::Create("Slime")),
                      Build(PlayerRoleFactory::Create("Hero"))}) {
      ASSERT_NE(e, nullptr);
      auto debug = e->GetComponent<ComDebug>();
      EXPECT_EQ(debug != nullptr, on) << e->GetConfigId();
      if (debug) {
        ASSERT_NE(debug->GetDrawNode(), nullptr);
        EXPECT_EQ(debug->GetDrawNode()->getParent(), e);
      }
    }
  }
}

// EntityFactory finds no Entity row for "Slime" and turns to the enemy table. The missing cell
// component tells the result apart from a board piece, and no error may be logged for the first
// lookup.
TEST_F(Factory, AnIdOnlyTheEnemyTableKnowsBuildsAnEnemy) {
  Entity* e = Build(EntityFactory::Create("Slime"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetConfigId(), "Slime");
  EXPECT_EQ(e->GetComponent<ComCellAssociation>(), nullptr);
  auto skeleton = e->GetComponent<ComSkeletonAnimation>()->GetSkeletonAnimation();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->getParent(), e);
  // Track 0 holds the looping idle animation, named by the skeleton's "stand" and not by the
  // mapping key "Idle".
  EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "stand");
  EXPECT_TRUE(skeleton->getCurrent(0)->getLoop());
  // A mix is set per direction, so both fidget to stand and stand to fidget are checked. The value
  // is the blend time in seconds.
  EXPECT_FLOAT_EQ(skeleton->getMix("fidget", "stand"), 0.2f);
  EXPECT_FLOAT_EQ(skeleton->getMix("stand", "fidget"), 0.2f);
  auto bar = e->GetComponent<ComHpBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetBarNode()->getPosition(), engine::Vec2(0, 90));
  auto life = e->GetComponent<ComLife>();
  // Refuses a death by writing false through the second pointer.
  life->dyingCallback = [](void*, void* mayDie) { *static_cast<bool*>(mayDie) = false; };
  life->TakeDamage(53);  // 7 of 60
  // 7 of 60 is 11.67 percent, and the bar drops the fraction instead of rounding up to 12.
  EXPECT_EQ(bar->GetPercent(), 11);
  auto resistance = e->GetComponent<ComAttackResistance>();
  EXPECT_EQ(resistance->GetColorList(), (std::vector<std::string>{"Red", "Blue"}));
  EXPECT_EQ(resistance->GetNode()->getPosition(), engine::Vec2(0, 115));
  EXPECT_EQ(resistance->GetNode()->getParent(), e);
  auto skillable = e->GetComponent<ComSkillable>();
  EXPECT_EQ(skillable->launchPoint, engine::Vec2(-20, 35));
  EXPECT_FLOAT_EQ(skillable->launchDelay, 0.4f);
  EXPECT_NE(e->GetComponent<ComZOrder>(), nullptr);
  // Its effects appear at its body's centre.
  e->setPosition(100, 200);
  e->GetComponent<ComEffectArmature>()->Emit("Die");
  // The effect was added to the scene last, so it is the last child.
  engine::Node* effect = scene->getChildren().back();
  // The entity's position plus the box centre: 100 + 0 and 200 + 35.
  EXPECT_EQ(effect->getPosition(), engine::Vec2(100, 235));
  EXPECT_TRUE(DataErrors().empty());

  EXPECT_EQ(EntityFactory::Create("Nobody"), nullptr);
  // An id that neither table knows gives one error in all, not one per table.
  ASSERT_EQ(DataErrors().size(), 1u);
  EXPECT_NE(DataErrors()[0].find("Nobody"), std::string::npos);
}

TEST_F(Factory, RoleGetsItsAttackLevelsSkillDataAndGrade) {
  Entity* e = Build(PlayerRoleFactory::Create("Hero"));
  ASSERT_NE(e, nullptr);
  auto attack = e->GetComponent<ComAttack>();
  ASSERT_EQ(attack->params.size(), 3u);
  // Levels count from 1 and follow AttackIds, so GetParam(1) is the first id in the role row.
  EXPECT_EQ(attack->GetParam(1)->kind, ComAttack::KindRemoteCurve);
  // The level can also be given as text; "2" finds the same entry as the number 2 would.
  EXPECT_EQ(attack->GetParam("2")->kind, ComAttack::KindMelee);
  EXPECT_EQ(attack->GetParam(3)->kind, ComAttack::KindRemoteStraightLine);
  // A level past the end of the list gives null instead of the last attack.
  EXPECT_EQ(attack->GetParam(4), nullptr);
  EXPECT_EQ(attack->GetParam(1)->launchPoint, engine::Vec2(30, 60));
  EXPECT_FLOAT_EQ(attack->GetParam(1)->hurtDelay, 0.25f);
  EXPECT_EQ(attack->GetParam(1)->effectAnimations.at("Hit")[0].second, "land");
  auto data = e->GetComponent<ComAdditionalData>();
  EXPECT_EQ(data->GetText("Color"), "Green");
  EXPECT_EQ(data->GetText("NameId"), "RoleNameHero");
  EXPECT_EQ(data->GetNumber("GrowthLoc"), 4);
  auto collecting = e->GetComponent<ComCollecting>();
  // The second of the two ids is asked for, which a component that kept only the first would fail.
  EXPECT_TRUE(collecting->Collects("GemToo"));
  EXPECT_FLOAT_EQ(collecting->collectFinishDelay, 0.4f);
  auto prompt = e->GetComponent<ComSkillPrompt>();
  // The prompt is built with the role but stays hidden until Show is called.
  EXPECT_FALSE(prompt->GetRootNode()->isVisible());
  EXPECT_EQ(prompt->GetRootNode()->getPosition(), engine::Vec2(0, 130));
  auto skeleton = e->GetComponent<ComSkeletonAnimation>()->GetSkeletonAnimation();
  EXPECT_FLOAT_EQ(skeleton->getMix("walk", "stand"), 0.2f);
  EXPECT_EQ(e->GetComponent<ComAudioEvent>()->mapping.at("Die"), "PieceDie");
  EXPECT_NE(e->GetComponent<ComEffectParticle>(), nullptr);

  auto grade = e->GetComponent<ComGrade>();
  EXPECT_EQ(grade->GetHighestGrade(), 2);
  // The checks after this call look at three different components: the skin on the skeleton, the
  // need on the skill and the value on the attack. The skeleton and attack were fetched earlier,
  // so the grade must change them in place.
  grade->SetGrade(2);
  EXPECT_EQ(skeleton->getSkin(), "hero_b");
  EXPECT_EQ(e->GetComponent<ComSkillable>()->need, 12);
  EXPECT_EQ(attack->attackValue, 20);
  EXPECT_TRUE(DataErrors().empty());
}

TEST_F(Factory, BulletsDecorationsAndAnimationEntities) {
  Entity* bullet = Build(BulletFactory::Create("Bolt"));
  ASSERT_NE(bullet, nullptr);
  // Far above the 100 of board pieces, so a bullet is drawn over them under the same parent.
  EXPECT_EQ(bullet->getLocalZOrder(), 10000);
  EXPECT_FLOAT_EQ(bullet->GetComponent<ComBulletFly>()->speed, 900.f);
  // The bullet is already in its "Fly" movement when Create returns.
  EXPECT_EQ(bullet->GetComponent<ComArmature>()->GetArmatureMain()->getAnimation()->getCurrentMovementID(), "fly");
  EXPECT_EQ(bullet->GetComponent<ComEffectParticle>()->effectMap.count("Fly"), 1u);
  EXPECT_EQ(bullet->GetComponent<ComEffectArmature>()->effectMap.count("Die"), 1u);
  EXPECT_NE(bullet->GetComponent<ComLife>(), nullptr);
  EXPECT_EQ(bullet->GetComponent<ComSprite>(), nullptr);

  Entity* tree = Build(DecorationFactory::Create("Tree"));
  ASSERT_NE(tree, nullptr);
  auto* animation = tree->GetComponent<ComArmature>()->GetArmatureMain()->getAnimation();
  // "Show" starts during Create and loops, without a call to Play.
  EXPECT_EQ(animation->getCurrentMovementID(), "sway");
  EXPECT_TRUE(animation->isLooping());

  Entity* gem = Build(FactoryAnimationEntity::Create("AnimGem"));
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->GetConfigId(), "AnimGem");
  // An animation entity is a bare body: the armature is its single component, with no life, audio
  // or effects.
  EXPECT_EQ(gem->GetComponentCount(), 1u);
  // Unlike a board piece, nothing plays until the caller asks. Play then takes the mapping key
  // "Idle".
  EXPECT_EQ(gem->GetComponent<ComArmature>()->GetArmatureMain()->getAnimation()->getCurrentMovementID(), "");
  EXPECT_TRUE(gem->GetComponent<ComArmature>()->Play("Idle", ComArmature::kLoopForever, false));
  EXPECT_TRUE(DataErrors().empty());
}

// Each case breaks one reference and leaves the rest of the row usable, so the error can come only
// from that reference. The altered enemy, role and bullet rows are copies, which keeps the
// originals from SetUp intact.
TEST_F(Factory, MissingRowsAreReportedAndGiveNull) {
  AddEntity("NoAnimation", "AnimMissing");
  AddEntity("NoEffect", "AnimGem").EffectId = "FxMissing";
  (*TableEnemy::GetInstance())["SlimeNoEffect"] = (*TableEnemy::GetInstance())["Slime"];
  (*TableEnemy::GetInstance())["SlimeNoEffect"].EffectId = "FxMissing";
  (*TablePlayerRole::GetInstance())["HeroNoAttack"] = (*TablePlayerRole::GetInstance())["Hero"];
  (*TablePlayerRole::GetInstance())["HeroNoAttack"].AttackIds = {"AttackMelee", "AttackGone"};
  (*TablePlayerRole::GetInstance())["HeroNoAnimation"] = (*TablePlayerRole::GetInstance())["Hero"];
  (*TablePlayerRole::GetInstance())["HeroNoAnimation"].AnimationId = "AnimMissing";
  (*TableBullet::GetInstance())["BoltNoAnimation"] = (*TableBullet::GetInstance())["Bolt"];
  (*TableBullet::GetInstance())["BoltNoAnimation"].AnimationId = "AnimMissing";

  struct Case {
    const char* what;
    // Holds the factory call back until the loop has cleared the errors of the case before.
    std::function<Entity*()> build;
    // A part of the expected text, which is searched for in the error and need not match all of
    // it.
    const char* message;
  } cases[] = {
      {"entity animation", [] { return EntityFactory::Create("NoAnimation"); }, "Animation表找不到ID：AnimMissing"},
      {"entity effect", [] { return EntityFactory::Create("NoEffect"); }, "FxMissing"},
      {"enemy row", [] { return EnemyFactory::Create("NoSuchEnemy"); }, "NoSuchEnemy"},
      {"enemy effect", [] { return EnemyFactory::Create("SlimeNoEffect"); }, "FxMissing"},
      {"role row", [] { return PlayerRoleFactory::Create("NoSuchRole"); }, "NoSuchRole"},
      {"role attack", [] { return PlayerRoleFactory::Create("HeroNoAttack"); }, "角色攻击表找不到项。Id:AttackGone"},
      {"role animation", [] { return PlayerRoleFactory::Create("HeroNoAnimation"); }, "AnimMissing"},
      {"bullet row", [] { return BulletFactory::Create("NoSuchBullet"); }, "NoSuchBullet"},
      {"bullet animation", [] { return BulletFactory::Create("BoltNoAnimation"); }, "Animation表找不到ID：AnimMissing"},
      {"decoration row", [] { return DecorationFactory::Create("NoSuchTree"); }, "NoSuchTree"},
      {"animation row", [] { return FactoryAnimationEntity::Create("NoSuchAnim"); }, "NoSuchAnim"},
  };
  for (const Case& c : cases) {
    ClearDataErrors();
    // The result is not passed through Build, because null is what is expected here.
    EXPECT_EQ(c.build(), nullptr) << c.what;
    auto errors = DataErrors();
    // Exactly one error means that the factory stops at the missing row and adds no follow-up
    // messages.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.what << ": " << errors[0];
  }
}

// A sprite can be asked for by bare name or by its full path in the layout. The path is needed
// once two nodes share a name: "Star" gives the one under Deep with scale 2, and only "Root/Star"
// gives the one turned by 30 degrees.
TEST_F(Factory, SpritesFromTheSharedLayoutByNameAndByPath) {
  struct Case {
    const char* id;
    float scaleX, rotation, anchorY;
  } cases[] = {
      {"Star", 2.f, 0.f, 0.5f},            // shared name: the later one breadth first
      {"Root/Deep/Star", 2.f, 0.f, 0.5f},
      {"Root/Star", 1.f, 30.f, 1.f},       // the path still reaches the other one
      {"icon_head", 1.f, 0.f, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Sprite* s = SpriteFactory::CreateFromCsb(c.id);
    ASSERT_NE(s, nullptr) << c.id;
    // The sprite comes without a parent, so the caller can add it to a node of its own.
    EXPECT_EQ(s->getParent(), nullptr) << c.id;
    EXPECT_EQ(s->getFileName(), "pictures/dot.png") << c.id;
    EXPECT_FLOAT_EQ(s->getScaleX(), c.scaleX) << c.id;
    EXPECT_FLOAT_EQ(s->getRotation(), c.rotation) << c.id;
    EXPECT_FLOAT_EQ(s->getAnchorPoint().y, c.anchorY) << c.id;
  }
  EXPECT_EQ(SpriteFactory::GetCsbSpriteCount(), 5u);  // names; the layout's plain node is not a sprite
  // Checked here so that the two errors counted below must come from the two failing lookups.
  EXPECT_TRUE(DataErrors().empty());
  // This name belongs to a node that is no sprite, and the next path leads to no node. Both give
  // null and one error.
  EXPECT_EQ(SpriteFactory::CreateFromCsb("NotASprite"), nullptr);
  EXPECT_EQ(SpriteFactory::CreateFromCsb("Root/Nowhere"), nullptr);
  ASSERT_EQ(DataErrors().size(), 2u);
  EXPECT_EQ(DataErrors()[0], "找不到纹理。Id：NotASprite");
}

// Changes one sprite from the layout and asks for the same path again. If the factory handed out a
// shared object, the second sprite would show scale 9 and rotation 90 instead of the layout's
// values.
TEST_F(Factory, CloneLeavesTheTemplateUntouched) {
  engine::Sprite* first = SpriteFactory::CreateFromCsb("Root/Deep/Star");
  ASSERT_NE(first, nullptr);
  first->setScale(9.f);
  first->setRotation(90.f);
  first->setPosition(50, 60);
  scene->addChild(first);
  engine::Sprite* second = SpriteFactory::CreateFromCsb("Root/Deep/Star");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FLOAT_EQ(second->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(second->getScaleY(), 3.f);
  EXPECT_FLOAT_EQ(second->getRotation(), 0.f);
  EXPECT_EQ(second->getPosition(), engine::Vec2::ZERO);
  // Clone copies the sprite as it is now, with the changes made above, and not the layout's
  // original.
  engine::Sprite* copy = SpriteFactory::Clone(first);
  EXPECT_FLOAT_EQ(copy->getScaleX(), 9.f);
  EXPECT_FLOAT_EQ(copy->getRotation(), 90.f);
  EXPECT_EQ(copy->getTextureRect().size, first->getTextureRect().size);
  // Null in gives null out, so a failed lookup can be passed on to Clone directly.
  EXPECT_EQ(SpriteFactory::Clone(nullptr), nullptr);
}

TEST_F(Factory, SpriteTableRowsAndNodePaths) {
  engine::Sprite* s = SpriteFactory::Create("SpriteDot");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getFileName(), "pictures/dot.png");
  EXPECT_EQ(s->getLocalZOrder(), 5);
  EXPECT_EQ(s->getPosition(), engine::Vec2(3, 4));
  // An empty id and a row with an empty file name both mean "no picture": null without an error,
  // unlike the missing file in the body test.
  EXPECT_EQ(SpriteFactory::Create(""), nullptr);
  EXPECT_EQ(SpriteFactory::Create("SpriteEmpty"), nullptr);
  EXPECT_TRUE(DataErrors().empty());

  engine::Node* root = engine::create<engine::Node>();
  root->setName("Root");
  engine::Node* panel = engine::create<engine::Node>();
  panel->setName("Panel");
  engine::Node* icon = engine::create<engine::Node>();
  icon->setName("Icon");
  root->addChild(panel);
  panel->addChild(icon);
  // The path runs from the topmost node down to the asked one, both included, with no slash in
  // front.
  EXPECT_EQ(NodePath::GetPath(icon), "Root/Panel/Icon");
  EXPECT_EQ(NodePath::GetPath(root), "Root");
  // Null gives an empty path.
  EXPECT_EQ(NodePath::GetPath(nullptr), "");
  // Added only after the path checks, because until then root has no parent and its path is just
  // its own name. The scene then owns the three nodes.
  scene->addChild(root);
}
