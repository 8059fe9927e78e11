/*
 * Drives what a player sees and hears while drawing a connection: clips on the pieces, lines
 * between them, reactions of neighbouring cells, dimming of other colours and the counting sound.
 * The controller tests put pieces on the fixture's board, push and pop them in drawing order, and
 * read the outcome back from the entities, often as the movement an armature plays. The line tests
 * give the manager a line factory and, where the look matters, a colour source. The highlight
 * controller is a singleton, so its tests end with it restored and enabled.
 */
#include <cmath>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "gameplay/CtrlConnectImpact.h"
#include "gameplay/CtrlConnectSound.h"
#include "gameplay/CtrlUserConnectAnim.h"
#include "gameplay/CtrlUserConnectHighlight.h"
#include "gameplay/UserConnectionLineManager.h"

namespace {
using V = engine::Vec2;

class ConnectPreview : public BoardTest {
 protected:
  // A full board of reds with armature bodies.
  void FillRed() {
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) GiveArmature(Place("EliminationRed", float(x), float(y)));
    }
  }
  // The cell is dereferenced without a check, so callers pass only coordinates on the board.
  Entity* At(float x, float y) { return MapData::GetInstance()->GetCell(x, y)->occupant; }
};

// Factory handed to the line manager, which calls it when it needs a new line. The mapping turns a
// look such as "Red_1", made of the colour and the edge-count suffix, into the movement "red1"
// that the tests read back; "Empty" is the look without colour.
Entity* MakeLine() {
  Entity* line = Entity::create();
  auto armature = std::make_shared<ComArmature>();
  armature->SetMapping({{"Empty", "empty"}, {"Red_1", "red1"}, {"Red_2", "red2"}, {"Red_3", "red3"}});
  armature->SetArmatureMain(engine::Armature::create("ConnectLine"));
  line->AddComponent(armature);
  return line;
}
}  // namespace

TEST_F(ConnectPreview, ActivationStagesSwitchEveryPieceAtFiveSixNineTen) {
  std::vector<Entity*> row;
  for (int i = 0; i < 10; ++i) {
    // A row holds nine pieces, so the tenth wraps: i = 9 lands on (0, 1).
    row.push_back(Place("EliminationRed", float(i % 9), float(i / 9)));
    GiveArmature(row.back());
  }
  CtrlUserConnectAnim anim;
  // Count after the push -> the clip every connected piece plays.
  const char* expected[] = {"keep1", "keep1", "keep1", "keep1", "keep1", "keep2", "keep2", "keep2", "keep2", "keep3"};
  for (size_t i = 0; i < row.size(); ++i) {
    anim.Push(row[i]);
    // Earlier pieces are checked again after every push, because crossing a threshold must switch
    // the whole connection, not just the new piece. On the sixth push (i = 5) pieces 0 to 5 all
    // move to "keep2".
    for (size_t j = 0; j <= i; ++j) EXPECT_EQ(Movement(row[j]), expected[i]) << "piece " << j << " at " << i + 1;
  }
  anim.Pop();
  EXPECT_EQ(Movement(row[9]), "deactivate");
  for (size_t j = 0; j < 9; ++j) EXPECT_EQ(Movement(row[j]), "keep2") << "piece " << j << " after the pop to 9";
  // The second pop leaves eight pieces, still within the six-to-nine stage, so the clip does not
  // change. GetCurrentClip gives the clip's own name, while Movement gives the armature movement
  // it maps to.
  anim.Pop();
  EXPECT_EQ(anim.GetCurrentClip(), "ActivateKeep2");
  EXPECT_EQ(Movement(row[7]), "keep2");
  // Clear must deactivate the pieces still connected and forget the clip, so that the next
  // connection starts from the first stage.
  anim.Clear();
  EXPECT_EQ(anim.GetCurrentClip(), "");
  EXPECT_EQ(Movement(row[0]), "deactivate");
}

TEST_F(ConnectPreview, ActivationLiftsBombsWhileConnected) {
  Entity* bomb = Place("BombRed", 0, 0);
  bomb->GetComponent<ComAdditionalData>()->texts["IsBomb"] = "True";
  // The lift is relative, so the resting order is read before the first push.
  int z = bomb->getLocalZOrder();
  CtrlUserConnectAnim anim;
  anim.Push(bomb);
  EXPECT_EQ(bomb->getLocalZOrder(), z + 10);
  anim.Pop();
  EXPECT_EQ(bomb->getLocalZOrder(), z);
  // A second lift, this time ended by Clear instead of Pop: both ways out have to take the 10 off
  // again, or the bomb would climb with each connection.
  anim.Push(bomb);
  anim.Clear();
  EXPECT_EQ(bomb->getLocalZOrder(), z);
}

TEST(ConnectLineLook, ClipSuffixByEdgeCount) {
  struct Case {
    size_t edges;
    const char* suffix;
  };
  // The looks change at 2, 5 and 9 edges. An open connection has one edge fewer than it has
  // pieces, so 5 and 9 edges mean 6 and 10 pieces, the same counts at which the piece clips
  // switch.
  const Case cases[] = {{0, ""}, {1, ""}, {2, "_1"}, {4, "_1"}, {5, "_2"}, {8, "_2"}, {9, "_3"}, {30, "_3"}};
  for (const Case& c : cases) EXPECT_EQ(UserConnectionLineManager::LookSuffix(c.edges), c.suffix) << c.edges;
}

TEST(ConnectLineLook, GeometryBetweenTwoPieces) {
  struct Case {
    V a, b;
    float width;
    V position;
    float rotation, scaleX;
  };
  // The line sits at the midpoint, its scale is the distance divided by the line's width, and its
  // rotation is the negated mathematical angle in degrees. From (0, 0) to (-100, -100) the angle
  // is -135, giving 135, and the length of about 141.4 over a width of 100 gives the square root
  // of 2. A width of 0 keeps the scale at 1.
  const Case cases[] = {
      {{0, 0}, {100, 0}, 50, {50, 0}, 0.f, 2.f},
      {{10, 10}, {10, 110}, 50, {10, 60}, -90.f, 2.f},
      {{0, 0}, {-100, -100}, 100, {-50, -50}, 135.f, std::sqrt(2.f)},
      {{0, 0}, {80, 0}, 0, {40, 0}, 0.f, 1.f},  // no width: no division
  };
  for (const Case& c : cases) {
    auto p = UserConnectionLineManager::LayBetween(c.a, c.b, c.width);
    EXPECT_FLOAT_EQ(p.position.x, c.position.x);
    EXPECT_FLOAT_EQ(p.position.y, c.position.y);
    EXPECT_NEAR(p.rotation, c.rotation, 1e-3);
    EXPECT_NEAR(p.scaleX, c.scaleX, 1e-5);
  }
  // The key lists both ends in drawing order with six decimals, so an edge has to be looked up
  // with the same ends in the same order as it was inserted.
  EXPECT_EQ(UserConnectionLineManager::MakeKey({1, 2}, {3.5f, 4}), "1.000000,2.000000 - 3.500000,4.000000");
}

TEST_F(ConnectPreview, LinesShowFromTheSecondEdgeAndThickenWithTheConnection) {
  UserConnectionLineManager lines(MakeLine);
  lines.SetContainer(root_);
  lines.SetColorSource([] { return std::string("Red"); });
  EXPECT_EQ(lines.GetPoolSize(), 0u) << "no line is made before one is drawn";
  // Edge count after the insert -> visible, movement on every line.
  struct Step {
    bool visible;
    const char* movement;
  };
  // Entry i holds for i + 1 edges: a lone edge stays hidden on "empty", the second reveals both
  // lines, and the fifth and ninth thicken them all.
  const Step steps[] = {{false, "empty"}, {true, "red1"}, {true, "red1"}, {true, "red1"}, {true, "red2"},
                        {true, "red2"},  {true, "red2"}, {true, "red2"}, {true, "red3"}};
  std::vector<Entity*> made;
  for (int i = 0; i < 9; ++i) {
    // The edges run end to end, 100 apart, so each insert has its own key and none replaces
    // another.
    lines.InsertEdge({float(i) * 100, 0}, {float(i + 1) * 100, 0});
    made.push_back(lines.GetLine({float(i) * 100, 0}, {float(i + 1) * 100, 0}));
    for (Entity* line : made) {
      EXPECT_EQ(line->isVisible(), steps[i].visible) << "edges " << i + 1;
      EXPECT_EQ(Movement(line), steps[i].movement) << "edges " << i + 1;
    }
  }
  EXPECT_EQ(lines.GetPoolSize(), 9u) << "one line made per edge drawn";
  EXPECT_FLOAT_EQ(made[0]->getScaleX(), 2.f);  // 100 long, the fixture line is 50 wide
  // Going from nine edges to eight crosses the threshold downwards, so the remaining lines must
  // return to "red2".
  lines.DelEdge({800, 0}, {900, 0});
  EXPECT_EQ(made[8]->getParent(), nullptr);
  EXPECT_EQ(Movement(made[0]), "red2");
  lines.ClearEdges();
  EXPECT_EQ(lines.GetEdgeCount(), 0u);
  // These pointers are read after the lines left the scene, so a line has to outlive its removal
  // from its parent.
  for (Entity* line : made) EXPECT_EQ(line->getParent(), nullptr);
}

// A line already playing its look is left alone, but one whose movement
// changed since (reused from the pool, or switched by someone else) is asked
// again.
TEST_F(ConnectPreview, LinesTakeTheirLookAgainWhenSomethingElseChangedIt) {
  UserConnectionLineManager lines(MakeLine);
  lines.SetContainer(root_);
  lines.SetColorSource([] { return std::string("Red"); });
  auto edge = [&lines](int i) { lines.InsertEdge({float(i) * 100, 0}, {float(i + 1) * 100, 0}); };
  auto line = [&lines](int i) { return lines.GetLine({float(i) * 100, 0}, {float(i + 1) * 100, 0}); };
  for (int i = 0; i < 3; ++i) edge(i);
  Entity* first = line(0);
  // Changes the movement without the manager knowing. The next insert goes from three edges to
  // four, which keeps the suffix "_1", so a manager that refreshed lines only when the suffix
  // changed would leave this one on "red3".
  first->FindComponent<ComArmature>()->GetArmatureMain()->getAnimation()->play("red3");
  edge(3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Movement(line(i)), "red1") << "line " << i;

  lines.ClearEdges();
  // One edge alone shows no colour, so a reused line must drop the "red1" it was playing before it
  // went back to the pool.
  edge(0);
  EXPECT_EQ(Movement(line(0)), "empty") << "a pooled line starts empty";
  edge(1);
  EXPECT_EQ(Movement(line(0)), "red1");
  EXPECT_EQ(Movement(line(1)), "red1");
  lines.ClearEdges();
}

TEST_F(ConnectPreview, ReplacingALineTakesTheOldOneOffTheScene) {
  UserConnectionLineManager lines(MakeLine);
  lines.SetContainer(root_);
  lines.InsertEdge({0, 0}, {100, 0});
  Entity* first = lines.GetLine({0, 0}, {100, 0});
  // The same ends give the same key, so this insert replaces the stored line instead of adding an
  // edge.
  lines.InsertEdge({0, 0}, {100, 0});
  Entity* second = lines.GetLine({0, 0}, {100, 0});
  EXPECT_NE(first, second);
  EXPECT_EQ(first->getParent(), nullptr) << "a replaced line must not stay drawn";
  EXPECT_EQ(second->getParent(), root_);
  EXPECT_EQ(lines.GetEdgeCount(), 1u);
  // More lines than the pool holds grow it.
  for (int i = 1; i < 20; ++i) lines.InsertEdge({0, float(i)}, {100, float(i)});
  // One edge from before plus the 19 inserted by the loop. The pool also ends at 20, although the
  // first edge took two lines, so the replaced line was used again.
  EXPECT_EQ(lines.GetEdgeCount(), 20u);
  EXPECT_EQ(lines.GetPoolSize(), 20u);
}

TEST_F(ConnectPreview, LineColourIsTheFirstColouredPieceOrWhatALockerHolds) {
  Place("Rock", 0, 0);
  Entity* locker = Place("Locker", 1, 0);
  Entity* held = MakeBoardPiece("EliminationBlue");
  root_->addChild(held);
  held->GetComponent<ComCellAssociation>()->AssociateCoord({1, 0});
  // The locker takes the cell again after the held piece did, so that the locker is the occupant
  // the colour lookup meets.
  locker->GetComponent<ComCellAssociation>()->AssociateCoord({1, 0});
  locker->GetComponent<ComLockable>()->ContainEntity(held);
  Place("EliminationRed", 2, 0);
  // The rock has no colour and is passed over; the locker answers with the blue it holds, before
  // the red at (2, 0) is reached. Without the locker's cell the same walk gets to red, and with no
  // coloured piece at all it yields an empty string.
  EXPECT_EQ(UserConnectionLineManager::GetColor({{0, 0}, {1, 0}, {2, 0}}), "Blue");
  EXPECT_EQ(UserConnectionLineManager::GetColor({{0, 0}, {2, 0}}), "Red");
  EXPECT_EQ(UserConnectionLineManager::GetColor({{0, 0}, {5, 5}}), "");
  locker->GetComponent<ComLockable>()->Clear();
}

TEST_F(ConnectPreview, NeighboursReactOnEnterAndOnExit) {
  FillRed();
  CtrlConnectImpact impact;
  impact.Push({4, 4});
  for (V n : {V(4, 3), V(5, 4), V(4, 5), V(3, 4)}) EXPECT_EQ(Movement(At(n.x, n.y)), "enter");
  EXPECT_EQ(Movement(At(5, 5)), "") << "diagonals do not react";
  impact.Push({5, 4});
  EXPECT_EQ(impact.GetReacting().size(), 8u);  // (4, 4) itself touches the new cell
  EXPECT_EQ(Movement(At(6, 4)), "enter");
  EXPECT_EQ(impact.GetReacting().count(CtrlConnectImpact::KeyOf({6, 4})), 1u);
  // The column goes into the bits above the low 16 and the row is added: (6, 4) becomes 6 * 65536
  // + 4 = 393220.
  EXPECT_EQ(CtrlConnectImpact::KeyOf({6, 4}), (6 << 16) + 4);
  impact.Pop();
  // The cells only (5, 4) touched leave; those (4, 4) still touches stay.
  for (V n : {V(5, 3), V(6, 4), V(5, 5), V(4, 4)}) EXPECT_EQ(Movement(At(n.x, n.y)), "exit") << n.x << "," << n.y;
  EXPECT_EQ(Movement(At(4, 3)), "enter");
  // Eight cells reacted and four left, so only the neighbours of (4, 4) remain.
  EXPECT_EQ(impact.GetReacting().size(), 4u);
  impact.ExitAll();
  EXPECT_EQ(Movement(At(4, 3)), "exit");
  EXPECT_TRUE(impact.GetReacting().empty());
  // A corner cell: only the on-map neighbours react.
  impact.Push({0, 0});
  // Of the four neighbours of (0, 0), only (1, 0) and (0, 1) lie on the map.
  EXPECT_EQ(impact.GetImpactedCoords().size(), 2u);
  impact.ExitAll();
}

TEST_F(ConnectPreview, DimsTheColoursTheFirstPieceCannotTakeAndRestoresThem) {
  Entity* red = Place("EliminationRed", 0, 0);
  Entity* red2 = Place("EliminationRed", 1, 0);
  Entity* green = Place("EliminationGreen", 2, 0);
  Entity* blue = Place("EliminationBlue", 3, 0);
  Entity* purple = Place("EliminationPurple", 4, 0);
  Entity* rock = Place("Rock", 5, 0);
  Entity* joker = Place("Joker", 6, 0, {"Joker", "EliminationRed", "EliminationGreen"});
  auto& highlight = *CtrlUserConnectHighlight::GetInstance();
  highlight.SetEnabled(true);

  highlight.Push(red);
  highlight.Push(red2);  // only the first piece decides
  // Dimming is a fade, so it needs frames to reach its end value; 127 is half of 255, rounded
  // down.
  Frames(30);
  EXPECT_EQ(red->getOpacity(), 255);
  EXPECT_EQ(red2->getOpacity(), 255);
  EXPECT_EQ(rock->getOpacity(), 255) << "only the five colours dim";
  for (Entity* e : {green, blue, purple}) EXPECT_EQ(e->getOpacity(), 127) << e->GetConfigId();
  EXPECT_EQ(highlight.GetDimmed().size(), 3u);
  highlight.Restore();
  Frames(30);
  for (Entity* e : {green, blue, purple}) EXPECT_EQ(e->getOpacity(), 255) << e->GetConfigId();

  highlight.Push(joker);  // takes red and green too
  // The list is filled by Push itself, so no frames are needed before reading it, and the
  // comparison also fixes the order of the pieces.
  EXPECT_EQ(highlight.GetDimmed(), (std::vector<Entity*>{blue, purple}));
  highlight.Restore();

  highlight.SetEnabled(false);
  highlight.Push(red);
  EXPECT_TRUE(highlight.GetDimmed().empty());
  highlight.Restore();
  // The singleton outlives this test, so leaving it disabled would silently switch off dimming in
  // later ones.
  highlight.SetEnabled(true);
}

// Lifting fades every dimmed piece's whole tree back in, from wherever the
// dimming got to, and never leaves anything dim.
TEST_F(ConnectPreview, LiftingBringsEveryDimmedTreeBackFromWhereverItsDimmingGot) {
  Entity* red = Place("EliminationRed", 0, 0);
  Entity* green = Place("EliminationGreen", 1, 0);
  Entity* blue = Place("EliminationBlue", 2, 0);
  Entity* purple = Place("EliminationPurple", 3, 0);
  engine::Node* glow = engine::create<engine::Node>();  // a child someone else dimmed
  glow->setOpacity(90);
  green->addChild(glow);
  auto& highlight = *CtrlUserConnectHighlight::GetInstance();
  highlight.SetEnabled(true);

  struct Case {
    const char* name;
    int framesDimming;
  };
  for (const Case& c : {Case{"lifted before a frame", 0}, Case{"lifted mid-way", 6}, Case{"lifted when dim", 30}}) {
    SCOPED_TRACE(c.name);
    // Each round ends with the child at 255, so its odd starting value has to be set again.
    // Lifting brings it to full opacity, not back to 90.
    glow->setOpacity(90);
    // An unrelated move on a dimmed piece: the highlight must end only its own fades, since
    // stopping every action on the node would leave the piece short of its 10 units.
    blue->runAction(engine::MoveBy::create(0.5f, engine::Vec2(10.f, 0.f)));  // something else going on
    const engine::Vec2 blueFrom = blue->getPosition();
    highlight.Push(red);
    Frames(c.framesDimming);
    // Read before lifting, as the floor for the fade back: opacity may only rise from here.
    const int dimmedTo = green->getOpacity();
    highlight.Restore();
    EXPECT_TRUE(highlight.GetDimmed().empty());
    Frames(1);
    for (Entity* e : {green, blue, purple}) {
      // With no frame run, the piece never left 255 and has nothing to fade. In the other rounds
      // one frame must not be enough to reach full opacity.
      if (c.framesDimming == 0) EXPECT_EQ(e->getOpacity(), 255) << e->GetConfigId();
      else EXPECT_LT(e->getOpacity(), 255) << e->GetConfigId() << " fades back, it does not jump";
      EXPECT_GE(e->getOpacity(), dimmedTo) << e->GetConfigId();
    }
    Frames(40);
    for (Entity* e : {red, green, blue, purple}) EXPECT_EQ(e->getOpacity(), 255) << e->GetConfigId();
    EXPECT_EQ(glow->getOpacity(), 255);
    EXPECT_NEAR(blue->getPosition().x, blueFrom.x + 10.f, 0.01f) << "the other action ran on";
  }
}

TEST_F(ConnectPreview, ConnectionSoundCountsUpAndDown) {
  CtrlConnectSound sound;
  Entity* a = Place("EliminationRed", 0, 0);
  Entity* b = Place("EliminationRed", 1, 0);
  sound.Push(a);
  sound.Push(b);
  sound.Pop();
  sound.Clear();
  sound.Pop();  // nothing left: silent
  // The number is the connection's length after the step: two pushes play 1 and 2, and the pop
  // back to one piece plays 1 again. Clear adds no sound.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Connect1", "Connect2", "Connect1"}));
}
