// A bullet's flight: facing, timing, arrival and the trails it leaves.
#include <memory>

#include "CombatFixture.h"
#include "entity/ComBulletFly.h"
#include "data/TableParticle.h"
#include "engine/ParticleSystem.h"
#include "entity/ComEffectParticle.h"

namespace {
class BulletFly : public CombatTest {
 protected:
  void TearDown() override {
    // The particle table is shared, so the row added by the trail test must not stay behind.
    TableParticle::GetInstance()->clear();
    CombatTest::TearDown();
  }
  // Each call replaces fly, so the member belongs to the newest bullet, and the callback relies on
  // that when it compares the sender. The Fly and Start effects both name the particle Puff, which
  // gives two trails once that row is in the table.
  Entity* MakeBullet(float speed, const engine::Vec2& at) {
    Entity* bullet = Entity::create();
    auto particles = std::make_shared<ComEffectParticle>();
    particles->effectMap = {{"Fly", {"Puff"}}, {"Start", {"Puff"}}};
    bullet->AddComponent(particles);
    fly = std::make_shared<ComBulletFly>();
    fly->speed = speed;
    fly->arrivalCallback = [this](void* sender, void* data) {
      ++arrivals;
      EXPECT_EQ(sender, fly.get());
      EXPECT_EQ(data, nullptr);
    };
    bullet->AddComponent(fly);
    bullet->setPosition(at);
    scene->addChild(bullet);
    return bullet;
  }
  std::shared_ptr<ComBulletFly> fly;
  int arrivals = 0;
};
}  // namespace

// Angles are in degrees and grow clockwise, so a target up and to the right lies at -45 and one
// down and to the right at 45.
TEST_F(BulletFly, FacesItsTarget) {
  struct Case {
    engine::Vec2 from, to;
    float rotation;
  } cases[] = {
      {{0, 0}, {100, 100}, -45.f},  // up and to the right
      {{0, 0}, {100, 0}, 0.f},
      {{0, 0}, {0, 100}, -90.f},
      {{10, 10}, {-90, 10}, -180.f},
      {{0, 0}, {100, -100}, 45.f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ComBulletFly::RotationToward(c.from, c.to), c.rotation, 1e-4);

  Entity* bullet = MakeBullet(1000.f, {0, 0});
  fly->FlyTo({100, 100}, ComBulletFly::kStraight);
  EXPECT_NEAR(bullet->getRotation(), -45.f, 1e-4);
  Entity* still = MakeBullet(1000.f, {0, 0});
  // From here fly belongs to the second bullet. The switch is turned off before FlyTo, so the
  // rotation stays 0.
  fly->rotateToTarget = false;
  fly->FlyTo({100, 100}, ComBulletFly::kStraight);
  EXPECT_FLOAT_EQ(still->getRotation(), 0.f);
}

// Time is distance over speed; a speed of zero or less gives 0 instead of a division by zero or a
// negative time.
TEST_F(BulletFly, FlightTimeFollowsTheSpeed) {
  struct Case {
    float distance, speed, seconds;
  } cases[] = {{900, 900, 1.f}, {300, 600, 0.5f}, {0, 900, 0.f}, {500, 0, 0.f}, {500, -5, 0.f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ComBulletFly::FlightTime(c.distance, c.speed), c.seconds);
}

TEST_F(BulletFly, StraightAndCurvedFlightsArriveOnce) {
  struct Case {
    int type;
    float speed;
    int framesBefore;  // frames at which it has not arrived yet
    int framesAfter;
  } cases[] = {{ComBulletFly::kStraight, 600.f, 25, 12}, {ComBulletFly::kCurve, 600.f, 25, 12},
               {ComBulletFly::kStraight, 0.f, 0, 2}};
  // 300 points at 600 a second take about 30 frames, so 25 fall short of the arrival and 37 are
  // past it. The row with speed 0 checks that the arrival is not reported inside FlyTo but within
  // the next two frames.
  for (const Case& c : cases) {
    arrivals = 0;
    Entity* bullet = MakeBullet(c.speed, {0, 0});
    fly->FlyTo({300, 0}, c.type);  // 0.5 s at 600
    EXPECT_FLOAT_EQ(bullet->getScaleX(), 0.5f);
    Frames(c.framesBefore);
    EXPECT_EQ(arrivals, 0) << c.type << " " << c.speed;
    // Start and target both lie at height 0, so a height above 10 shows that the path bends.
    if (c.type == ComBulletFly::kCurve) {
      EXPECT_GT(bullet->getPositionY(), 10.f);
    }
    Frames(c.framesAfter);
    EXPECT_EQ(arrivals, 1) << c.type << " " << c.speed;
    EXPECT_NEAR(bullet->getPositionX(), 300.f, 0.01f);
    EXPECT_NEAR(bullet->getPositionY(), 0.f, 0.01f);
    EXPECT_FLOAT_EQ(bullet->getScaleX(), 1.f);
    Frames(10);
    EXPECT_EQ(arrivals, 1);
    bullet->removeFromParentAndCleanup(true);
  }
}

TEST_F(BulletFly, TrailsStayBehindWhenItArrives) {
  CiParticle row;
  row.Id = "Puff";
  row.ValueMapData = "particles/puff.plist";
  row.ValueMap = {{"duration", "-1"}, {"maxParticles", "10"}, {"particleLifespan", "0.3"}, {"speed", "20"}};
  (*TableParticle::GetInstance())["Puff"] = row;

  Entity* bullet = MakeBullet(600.f, {50, 50});
  fly->Start();
  int trails = 0;
  for (engine::Node* child : bullet->getChildren())
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) {
      ++trails;
      // Free positioning leaves particles where they were emitted instead of moving them along
      // with the bullet.
      EXPECT_EQ(system->getPositionType(), engine::ParticleSystem::PositionType::FREE);
      EXPECT_EQ(system->getPosition(), engine::Vec2::ZERO);
    }
  EXPECT_EQ(trails, 2);
  fly->FlyTo({350, 50}, ComBulletFly::kStraight);
  // The flight ends after some 30 frames. The 10 left over, about 0.17 s, are shorter than the
  // particle life of 0.3 s, so the trails can still be counted.
  Frames(40);
  EXPECT_EQ(arrivals, 1);
  // On arrival the trails pass from the bullet to the scene: they stop emitting, sit where the
  // bullet landed and remove themselves once they have finished.
  int left = 0;
  for (engine::Node* child : scene->getChildren())
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) {
      ++left;
      EXPECT_EQ(system->getLocalZOrder(), 10000);
      EXPECT_TRUE(system->isAutoRemoveOnFinish());
      EXPECT_FALSE(system->isActive());
      EXPECT_NEAR(system->getPositionX(), 350.f, 0.01f);
    }
  EXPECT_EQ(left, 2);
  for (engine::Node* child : bullet->getChildren()) EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child), nullptr);
}
