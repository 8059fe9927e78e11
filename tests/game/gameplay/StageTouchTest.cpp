/*
 * Checks how the stage's role figures answer the player: a touch on a figure asks for its
 * information, and picking up a piece makes the role that collects it get ready. The fixture sets
 * up a stage and fills it with figures that have a touch area, a list of collected ids and a
 * skeleton. Touches are injected into the event dispatcher and seen through a custom event, while
 * the expression is seen through the animation playing on the skeleton. The last test follows the
 * rising count from its creation until it removes itself.
 */
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/LyrStage.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCollecting.h"
#include "entity/ComSkeletonAnimation.h"
#include "gameplay/GameTouchStage.h"
#include "gameplay/MovementCollect.h"
#include "gameplay/PlayerRoleCollectingExpression.h"

namespace {
using V = engine::Vec2;

class StageRoles : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    stage = LyrStage::create();
    scene_->addChild(stage);
  }
  void TearDown() override {
    stage->ReleaseRecords();
    stage->removeAllChildren();
    BoardTest::TearDown();
  }
  // The figure is both a child of the stage and an entry in its roles, so it can be drawn as well
  // as looked up by id.
  Entity* Role(const std::string& id, std::vector<std::string> collects, V at) {
    Entity* e = Entity::create();
    e->SetConfigId(id);
    auto collecting = std::make_shared<ComCollecting>();
    for (auto& c : collects) collecting->entityIds.insert(c);
    e->AddComponent(collecting);
    auto rect = std::make_shared<ComBoundingRect>();
    rect->size = engine::Size(100.f, 100.f);
    // The area is centred 50 points above the figure's position, so the position marks its feet:
    // at (200, 300) it covers x from 150 to 250 and y from 300 to 400.
    rect->centerPosition = V(0.f, 50.f);
    e->AddComponent(rect);
    auto skeleton = std::make_shared<ComSkeletonAnimation>();
    skeleton->SetMapping({{"Idle", "idle"}, {"Activate", "activate"}});
    skeleton->SetSkeletonAnimation(
        engine::SkeletonAnimation::createWithFile(kConnectFixtures + "role.skeleton.xml", kConnectFixtures + "role.atlas"));
    e->AddComponent(skeleton);
    e->setPosition(at);
    stage->addChild(e);
    stage->roles[id] = e;
    return e;
  }
  // Gives the skeleton's own animation name, such as "activate", not the mapped key "Activate",
  // and an empty string when nothing plays on track 0.
  static std::string Playing(Entity* role) {
    auto* entry = role->GetComponent<ComSkeletonAnimation>()->GetSkeletonAnimation()->getCurrent(0);
    return entry != nullptr ? entry->getAnimationName() : "";
  }
  LyrStage* stage = nullptr;
};
}  // namespace

TEST_F(StageRoles, TouchingARoleAsksForItsInformation) {
  Role("PlayerRoleFox", {"EliminationRed"}, V(200, 300));
  auto* layer = GameTouchStage::create();
  scene_->addChild(layer, 1);
  int shown = 0;
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  dispatcher->addCustomEventListener(GameTouchStage::kShowPlayerRoleInfo, [&](engine::EventCustom*) { ++shown; });
  struct Case {
    V point;
    int shown;
  };
  // The counts add up over the cases. The first two points lie inside the area; (260, 350) is past
  // its right edge at 250 and (200, 290) below its foot at 300, so the count stays at 2.
  const Case cases[] = {{{200, 350}, 1}, {{240, 390}, 2}, {{260, 350}, 2}, {{200, 290}, 2}};
  for (const Case& c : cases) {
    dispatcher->injectTouchBegan(1, c.point);
    dispatcher->injectTouchEnded(1, c.point);
    EXPECT_EQ(shown, c.shown) << c.point.x << "," << c.point.y;
  }
  layer->SetTouchEnabled(false);
  dispatcher->injectTouchBegan(1, {200, 350});
  EXPECT_EQ(shown, 2);
  // The listener holds a reference to the local counter, and the dispatcher outlives this test, so
  // it must be removed before the counter goes.
  dispatcher->removeCustomEventListeners(GameTouchStage::kShowPlayerRoleInfo);
  layer->removeFromParent();
}

TEST_F(StageRoles, TheCollectingRoleGetsReadyAndIdlesAgainOnCancel) {
  Entity* fox = Role("PlayerRoleFox", {"EliminationRed"}, V(100, 300));
  Entity* owl = Role("PlayerRoleOwl", {"EliminationBlue"}, V(200, 300));
  PlayerRoleCollectingExpression expression;
  Entity* red = Place("EliminationRed", 0, 0);
  // No role collects "Joker" itself; the owl is found through the second id in the list.
  Entity* joker = Place("Joker", 1, 0, {"Joker", "EliminationBlue"});
  Entity* rock = Place("Rock", 2, 0);
  EXPECT_EQ(PlayerRoleCollectingExpression::FindRole(red), fox);
  EXPECT_EQ(PlayerRoleCollectingExpression::FindRole(joker), owl) << "through the ids it connects with";
  EXPECT_EQ(PlayerRoleCollectingExpression::FindRole(rock), nullptr);
  expression.Activate(red);
  EXPECT_EQ(expression.GetRole(), fox);
  EXPECT_EQ(Playing(fox), "activate");
  expression.Deactivate();
  EXPECT_EQ(expression.GetRole(), nullptr);
  EXPECT_EQ(Playing(fox), "idle");
  // A piece that nobody collects is no error: the expression simply stays without a role.
  expression.Activate(rock);
  EXPECT_EQ(expression.GetRole(), nullptr);
}

TEST_F(StageRoles, RisingNumbersShowTheCountAndGoAway) {
  auto* sky = engine::create<engine::Node>();
  scene_->addChild(sky);
  auto* sprite = engine::Sprite::create();
  engine::Node* box = MovementCollect::Rise(sky, sprite, V(100, 100), 7);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->getChildren().size(), 2u);
  auto* label = dynamic_cast<engine::Label*>(box->getChildren()[1]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "X 7");
  EXPECT_EQ(box->getLocalZOrder(), 2000);
  // 40 frames are two thirds of a second, by which time the box stands 100 points above its start;
  // after 80 it is gone.
  Frames(40);
  EXPECT_FLOAT_EQ(box->getPositionY(), 200.f);
  Frames(40);
  EXPECT_TRUE(sky->getChildren().empty()) << "the rise removes itself";

  Entity* diamond = Place("Diamond", 3, 3);
  diamond->setPosition(V(300, 300));
  engine::Node* lifted = MovementCollect::RiseEntity(diamond, 3);
  ASSERT_NE(lifted, nullptr);
  // Holds the box beyond its own removal, so that its parent can still be read at the end.
  engine::RefPtr<engine::Node> keep(lifted);
  EXPECT_EQ(MapData::GetInstance()->GetCell(3, 3)->occupant, nullptr);
  EXPECT_EQ(diamond->getParent(), lifted);
  Frames(60);
  EXPECT_EQ(lifted->getParent(), nullptr);
}
