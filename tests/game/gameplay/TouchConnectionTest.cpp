/*
 * Drives the connection layer with injected touches and checks what it connects, shows and hands
 * to the round. A test puts pieces on the board, fills the GameplaySlots it needs, calls Build to
 * create the layer, then drags and lifts a finger. The layer's own getters tell what is connected
 * and previewed. The fakes in the slots record what the layer asked of the round, the hint, the
 * bomb mover, the skill prompt and the transformer.
 */
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/EventDispatcher.h"
#include "gameplay/CtrlConnectImpact.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/UserConnectionLineManager.h"

namespace {
using V = engine::Vec2;
constexpr float kCell = 80.f;

// Middle of a cell, half of kCell from its corner: cell (2, 0) gives (200, 40). Pieces and touches
// both use it, so a touch lands exactly on its piece.
V Centre(V cell) { return V(cell.x * kCell + 40.f, cell.y * kCell + 40.f); }

// Both scope queries answer with an empty list, so the tests judge just how often and for which
// cells they were asked.
struct FakeRound : RoundLink {
  std::vector<std::vector<Entity*>> eliminated;
  std::vector<V> scopeAsked;
  void Eliminate(const std::vector<Entity*>& pieces) override { eliminated.push_back(pieces); }
  std::vector<V> ComputeScope(const V& cell) override {
    scopeAsked.push_back(cell);
    return {};
  }
  std::vector<std::vector<V>> connectionAsked;
  std::vector<V> ComputeConnectionScope(const std::vector<V>& cells) override {
    connectionAsked.push_back(cells);
    return {};
  }
};

struct FakeHint : ConnectionHint {
  // The counters live in the fixture, because the hint is handed away as a unique_ptr and the test
  // keeps no handle on it.
  int* starts;
  int* stops;
  FakeHint(int* a, int* b) : starts(a), stops(b) {}
  void Start() override { ++*starts; }
  void Stop() override { ++*stops; }
};

// Drags a bomb along: the piece just connected and the one before it swap
// cells and places, as the bomb mover does with a bomb.
struct SwappingMover : BombAttachmentMover {
  Entity* last = nullptr;
  void Push(Entity* e) override {
    if (last != nullptr && last->GetConfigId() == "Bomb") {
      auto* a = last->GetComponent<ComCellAssociation>().get();
      auto* b = e->GetComponent<ComCellAssociation>().get();
      // Coordinates and positions of both pieces are read before anything changes, since the steps
      // below overwrite them.
      V ca = a->coord, cb = b->coord, pa = last->getPosition(), pb = e->getPosition();
      // Both pieces give up their cells before either takes a new one, so neither enters a cell
      // the other still holds.
      a->DisassociateCoord();
      b->DisassociateCoord();
      a->AssociateCoord(cb);
      b->AssociateCoord(ca);
      last->setPosition(pb);
      e->setPosition(pa);
      // Returns without touching last: the bomb stays the last piece and swaps again with the next
      // one pushed.
      return;
    }
    last = e;
  }
};

class TouchConnection : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Connections of three or more pieces are played, shorter ones cancelled. The singleton
    // outlives the test, so TearDown sets it back to 0.
    Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum = 3;
    GameplaySlots::Get().round = &round;
    GameplaySlots::Get().makeHint = [this] { return std::make_unique<FakeHint>(&hintStarts, &hintStops); };
  }
  void TearDown() override {
    // Null when a test never built a layer or already removed it.
    if (layer) layer->removeFromParent();
    Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum = 0;
    BoardTest::TearDown();
  }
  // With first set to false the piece may join a connection but not start one.
  Entity* Put(const std::string& id, V cell, std::initializer_list<const char*> connects = {}, bool first = true) {
    Entity* e = Place(id, cell.x, cell.y, connects, first);
    e->setPosition(Centre(cell));
    return e;
  }
  // Comes after the board and the slots are filled.
  void Build() {
    layer = GameTouchUserConnection::create();
    scene_->addChild(layer, 1);
  }
  engine::EventDispatcher* Input() { return engine::Director::getInstance()->getEventDispatcher(); }
  // Sends one event per cell with nothing in between, so {0, 0} to {2, 0} really skips a cell. The
  // finger stays down until Lift; the path must not be empty.
  void Drag(const std::vector<V>& path, int id = 1) {
    Input()->injectTouchBegan(id, Centre(path.front()));
    for (size_t i = 1; i < path.size(); ++i) Input()->injectTouchMoved(id, Centre(path[i]));
  }
  void Lift(V at, int id = 1) { Input()->injectTouchEnded(id, Centre(at)); }

  FakeRound round;
  int hintStarts = 0, hintStops = 0;
  GameTouchUserConnection* layer = nullptr;
};
}  // namespace

TEST_F(TouchConnection, DragsFollowTheRuleAndLiftsPlayOrCancel) {
  struct Case {
    const char* what;
    std::vector<V> path;
    std::vector<V> connected;  // while the finger is down
    bool played;
  };
  // With a limit of three, stepping back from (2, 0) to (1, 0) drops the last piece and leaves
  // two, too few to play. Going back to (0, 0) instead changes nothing, so three are played. In
  // the jump, (2, 0) is refused as no neighbour of (0, 0), and (1, 0) then joins from (0, 0).
  const std::vector<Case> cases = {
      {"three in a row", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}, true},
      {"diagonal steps", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}, true},
      {"two are too few", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, false},
      {"back onto the second-to-last", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}, {{0, 0}, {1, 0}}, false},
      {"back onto the third-to-last", {{0, 0}, {1, 0}, {2, 0}, {0, 0}}, {{0, 0}, {1, 0}, {2, 0}}, true},
      {"other colour in the way", {{0, 0}, {0, 1}, {1, 0}}, {{0, 0}, {1, 0}}, false},
      {"a jump over a cell", {{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {1, 0}}, false},
      {"back onto the last", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}, true},
      {"start on a piece that cannot start", {{3, 0}, {2, 0}, {1, 0}}, {}, false},
      {"start on an empty cell", {{5, 5}, {0, 0}, {1, 0}}, {}, false},
  };
  for (const Case& c : cases) {
    // A fresh 9 by 9 board for each case, so no piece or connection carries over.
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
    root_->removeAllChildren();
    for (int x = 0; x < 3; ++x) Put("EliminationRed", V(float(x), 0));
    Put("EliminationRed", V(1, 1));
    Put("EliminationBlue", V(0, 1));
    // The stone and the reds may connect, so the case starting here fails because of the start
    // rule and not for want of a match.
    Put("Stone", V(3, 0), {"Stone", "EliminationRed"}, false);
    round.eliminated.clear();
    Build();
    Drag(c.path);
    EXPECT_EQ(layer->GetConnectedCoords(), c.connected) << c.what;
    EXPECT_EQ(layer->IsConnecting(), !c.connected.empty()) << c.what;
    Lift(c.path.back());
    EXPECT_FALSE(layer->IsConnecting()) << c.what;
    EXPECT_TRUE(layer->GetConnectedCoords().empty()) << c.what;
    // Fatal, because front() below needs an entry.
    ASSERT_EQ(round.eliminated.size(), c.played ? 1u : 0u) << c.what;
    if (c.played) {
      std::vector<Entity*> expected;
      // The pieces must arrive in the order they were connected, not merely as the same set.
      for (V cell : c.connected) expected.push_back(MapData::GetInstance()->GetCell(cell.x, cell.y)->occupant);
      EXPECT_EQ(round.eliminated.front(), expected) << c.what;
    }
    // Otherwise the old layer would still hear the next case's touches.
    layer->removeFromParent();
    layer = nullptr;
  }
}

TEST_F(TouchConnection, ACancelledTouchEndsTheConnectionWithoutPlayingIt) {
  for (int x = 0; x < 4; ++x) Put("EliminationRed", V(float(x), 0));
  Build();
  // Four pieces would be enough to play, so an empty list below can come from nothing but the
  // cancel.
  Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  Input()->injectTouchCancelled(1, Centre({3, 0}));
  EXPECT_FALSE(layer->IsConnecting());
  EXPECT_TRUE(round.eliminated.empty());
  // The board answers again.
  Drag({{0, 0}, {1, 0}, {2, 0}});
  Lift({2, 0});
  EXPECT_EQ(round.eliminated.size(), 1u);
}

TEST_F(TouchConnection, SwitchingTouchOffMidDragCancelsTheConnection) {
  for (int x = 0; x < 4; ++x) Put("EliminationRed", V(float(x), 0));
  Build();
  Drag({{0, 0}, {1, 0}, {2, 0}});
  layer->SetTouchEnabled(false);
  EXPECT_FALSE(layer->IsConnecting());
  EXPECT_EQ(layer->GetLineManager().GetEdgeCount(), 0u);
  // The finger was still down when touch went off; its late lift must not play the three pieces.
  Lift({2, 0});
  EXPECT_TRUE(round.eliminated.empty());
  Drag({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(layer->IsConnecting()) << "switched off: no new connection";
  Lift({2, 0});
  layer->SetTouchEnabled(true);
  Drag({{0, 0}, {1, 0}, {2, 0}});
  Lift({2, 0});
  EXPECT_EQ(round.eliminated.size(), 1u);
}

TEST_F(TouchConnection, ASecondFingerCanNeitherStartNorChangeIt) {
  for (int x = 0; x < 4; ++x) Put("EliminationRed", V(float(x), 0));
  Build();
  Drag({{0, 0}, {1, 0}}, 1);
  Input()->injectTouchBegan(2, Centre({3, 0}));
  // (2, 0) would extend the first finger's connection from (1, 0) if the touch id were ignored.
  Input()->injectTouchMoved(2, Centre({2, 0}));
  Input()->injectTouchEnded(2, Centre({2, 0}));
  EXPECT_EQ(layer->GetConnectedCoords(), (std::vector<V>{{0, 0}, {1, 0}}));
  EXPECT_TRUE(layer->IsConnecting());
  Lift({1, 0}, 1);
  EXPECT_FALSE(layer->IsConnecting());
}

TEST_F(TouchConnection, PreviewsFollowTheDragAndAreUndoneAtTheLift) {
  for (int x = 0; x < 4; ++x) GiveArmature(Put("EliminationRed", V(float(x), 0)));
  Build();
  Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // Four pieces make three edges, while the combo counts the pieces.
  EXPECT_EQ(layer->GetLineManager().GetEdgeCount(), 3u);
  EXPECT_EQ(layer->GetComboCount(), 4);
  EXPECT_EQ(layer->GetConnectImpact().GetCells().size(), 4u);
  Input()->injectTouchMoved(1, Centre({2, 0}));
  EXPECT_EQ(layer->GetLineManager().GetEdgeCount(), 2u);
  EXPECT_EQ(layer->GetComboCount(), 3);
  // The number is the length after the step, so stepping back from four to three sounds Connect3
  // again.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Connect1", "Connect2", "Connect3", "Connect4", "Connect3"}));
  Lift({2, 0});
  EXPECT_EQ(layer->GetLineManager().GetEdgeCount(), 0u);
  EXPECT_EQ(layer->GetComboCount(), 0);
  EXPECT_TRUE(layer->GetConnectImpact().GetReacting().empty());
}

TEST_F(TouchConnection, TheHintWaitsTwoSecondsAndIsNotRestartedByAPlayedMove) {
  for (int x = 0; x < 3; ++x) Put("EliminationRed", V(float(x), 0));
  Build();
  // Brackets the wait from both sides: nothing after 110 frames, started by 130. Two seconds are
  // 120 frames at 60 a second.
  Frames(110);
  EXPECT_EQ(hintStarts, 0);
  Frames(20);
  EXPECT_EQ(hintStarts, 1);
  Drag({{0, 0}, {1, 0}});
  EXPECT_EQ(hintStops, 1);
  Lift({1, 0});  // cancelled: the board is the player's again
  // No frames run since the lift, so a cancelled move restarts the hint at once, without a new
  // wait.
  EXPECT_EQ(hintStarts, 2);
  Drag({{0, 0}, {1, 0}, {2, 0}});
  Lift({2, 0});  // played: the round owns the board now
  EXPECT_EQ(hintStarts, 2);
  EXPECT_EQ(round.eliminated.size(), 1u);
}

TEST_F(TouchConnection, TheExplosionPreviewIsAskedForTheConnectionsEnd) {
  GameplaySlots::Get().makeBombMover = [] { return std::make_unique<SwappingMover>(); };
  // Bomb and reds name each other, so they connect in either direction.
  Put("Bomb", V(0, 0), {"Bomb", "EliminationRed"});
  Put("EliminationRed", V(1, 0), {"EliminationRed", "Bomb"});
  Put("EliminationRed", V(2, 0), {"EliminationRed", "Bomb"});
  Build();
  Drag({{0, 0}, {1, 0}});
  // The bomb now stands in (1, 0), where the finger is.
  EXPECT_EQ(MapData::GetInstance()->GetCell(1, 0)->occupant->GetConfigId(), "Bomb");
  // The second question is for (1, 0), the cell the finger reached, although the swap has just
  // moved the red piece to (0, 0).
  EXPECT_EQ(round.scopeAsked, (std::vector<V>{{0, 0}, {1, 0}}));
  // The prediction asks for the reach of the connection in drawing order.
  ASSERT_FALSE(round.connectionAsked.empty());
  // Read from the swapped pieces, the cells would come out as (1, 0), (0, 0).
  EXPECT_EQ(round.connectionAsked.back(), (std::vector<V>{{0, 0}, {1, 0}}));
  Lift({1, 0});
}

namespace {
// Asks for the connection's reach at every push, as the skill prompt does.
struct AskingPrompt : SkillPromptPreview {
  ScopeSource source;
  std::vector<V> cells;
  void SetScopeSource(ScopeSource s) override { source = std::move(s); }
  void Push(Entity* e) override {
    cells.push_back(e->GetComponent<ComCellAssociation>()->coord);
    // The answer is dropped; what counts is that the round was asked.
    if (source) source(cells);
  }
  void Clear() override { cells.clear(); }
};
// Claims to change the board for one id (and does nothing).
struct ClaimingTransformer : PieceTransformer {
  bool MayTransform(Entity* e) const override { return e->GetConfigId() == "Changer"; }
};
}  // namespace

// Within one step of the finger the skill prompt and the attack preview
// share one answer for the connection's reach, unless the transformer may
// have changed the board between them.
TEST_F(TouchConnection, OneStepAsksForTheReachOnceUnlessATransformerMayChangeTheBoard) {
  GameplaySlots::Get().makeSkillPrompt = [] { return std::make_unique<AskingPrompt>(); };
  GameplaySlots::Get().makeTransformer = [] { return std::make_unique<ClaimingTransformer>(); };
  Put("EliminationRed", V(0, 0), {"EliminationRed", "Changer"});
  Put("EliminationRed", V(1, 0), {"EliminationRed", "Changer"});
  Put("Changer", V(2, 0), {"Changer", "EliminationRed"});
  Build();
  Drag({{0, 0}, {1, 0}});
  // Prompt and preview both need the reach, yet two steps make two questions, so the second reader
  // gets the first one's answer.
  EXPECT_EQ(round.connectionAsked.size(), 2u) << "one question per step";
  Input()->injectTouchMoved(1, Centre(V(2, 0)));
  // The Changer makes this single step ask twice, 2 + 2 = 4; a shared answer would give 3.
  ASSERT_EQ(round.connectionAsked.size(), 4u) << "asked again after the transformer";
  const std::vector<V> all{{0, 0}, {1, 0}, {2, 0}};
  // Both questions name the same three cells: the repeat is due to the board, not to a changed
  // connection.
  EXPECT_EQ(round.connectionAsked[2], all);
  EXPECT_EQ(round.connectionAsked[3], all);
  Lift({2, 0});
}
