// Bombs on a small board: the preview, the prediction's reach and the
// explosion hit one set of cells; each cell is hit once, borders once per
// explosion; the bomb mover carries bombs along a connection and back.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/BoardModelLive.h"
#include "board/ExplosionScope.h"
#include "board/BorderHelper.h"
#include "board/ExplosionScopeCalculater.h"
#include "board/TileForm.h"
#include "engine/TextureCache.h"
#include "entity/ComForms.h"
#include "gameplay/CtrlBombAttachmentMove.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/ExplosionScopeShow.h"
#include "common/PlayStats.h"

namespace {
using V = engine::Vec2;
constexpr int kWidth = 5;
constexpr int kHeight = 17;  // rows 12 to 16 can explode

struct Key {
  bool operator()(const V& a, const V& b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};
using CellSet = std::set<V, Key>;

// What the tracker would count, through the collector slot.
struct CountingRound : RoundLink {
  std::vector<Entity*> collected;
  void Plug() {
    GameplaySlots::Get().round = this;
    GameplaySlots::Get().collect = [this](Entity* e) { collected.push_back(e); };
  }
};

class BombBoard : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    ASSERT_TRUE(TileForm::GetInstance()->Load(QM_FIXTURES_DIR "/entity/forms.tmx"));
    engine::AutoreleasePool::getInstance()->clear();  // the map itself is not kept
    MapData::GetInstance()->Reset(kWidth, kHeight, std::vector<int>(kWidth * kHeight, MapCell::kPlaceable));
    PlayStats::Get().Reset();
  }
  void TearDown() override {
    TileForm::GetInstance()->Clear();
    // The forms map's tileset picture stays cached until dropped.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    BoardTest::TearDown();
  }

  Entity* Piece(const std::string& id, V cell, int hp = 1, bool hurt = true) {
    Entity* e = Place(id, cell.x, cell.y);
    e->setPosition(V(cell.x * 80.f, 1400.f - cell.y * 80.f));
    auto* life = e->FindComponent<ComLife>();
    life->SetHp(hp);
    life->SetHpMax(hp);
    life->hurtByExplosion = hurt;
    return e;
  }
  Entity* Bomb(V cell, const std::string& form, const std::string& id = "Bomb") {
    Entity* e = Piece(id, cell);
    e->FindComponent<ComAdditionalData>()->texts["IsBomb"] = "True";
    auto forms = std::make_shared<ComForms>();
    forms->formNames = {form};
    e->AddComponent(forms);
    return e;
  }
  Entity* Border(int hp, bool hurt) {
    Entity* e = MakeBoardPiece("Border");
    root_->addChild(e);
    auto* life = e->FindComponent<ComLife>();
    life->SetHp(hp);
    life->SetHpMax(hp);
    life->hurtByExplosion = hurt;
    return e;
  }
  // Ordinary pieces in every free cell.
  void Fill() {
    MapData* map = MapData::GetInstance();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (map->GetCell(x, y)->occupant == nullptr) Piece("EliminationRed", V(float(x), float(y)));
      }
  }
  void Indicators() {
    MapData* map = MapData::GetInstance();
    for (int y = 12; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Entity* indicator = Entity::create();
        indicator->setVisible(false);
        root_->addChild(indicator);
        map->GetCell(x, y)->indicator = indicator;
      }
  }
  static CellSet Shown() {
    CellSet out;
    MapData* map = MapData::GetInstance();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Entity* i = map->GetCell(x, y)->indicator;
        if (i != nullptr && i->isVisible()) out.insert(V(float(x), float(y)));
      }
    return out;
  }
  // Cells whose occupant has lost hit points.
  static CellSet Hurt(const std::vector<engine::RefPtr<Entity>>& before) {
    CellSet out;
    for (auto& e : before) {
      auto* life = e->FindComponent<ComLife>();
      if (life->GetHp() < life->GetHpMax()) out.insert(e->FindComponent<ComCellAssociation>()->coord);
    }
    return out;
  }
  static std::vector<engine::RefPtr<Entity>> Occupants() {
    std::vector<engine::RefPtr<Entity>> out;
    MapData* map = MapData::GetInstance();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (Entity* e = map->GetCell(x, y)->occupant) out.emplace_back(e);
      }
    return out;
  }
  CtrlEliminationExploding* Exploder(int* finished) {
    CtrlEliminationExploding* c = CtrlEliminationExploding::create();
    root_->addChild(c);
    c->SetInterval(0.1f);
    c->finished.Set([finished](void*, void*) { ++*finished; });
    return c;
  }
  int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
};

TEST_F(BombBoard, PreviewPredictionAndExplosionHitOneSetOfCells) {
  // A plus at (1, 12) reaches (1, 11), a row that never explodes, and the
  // line bomb at (1, 13), whose reach chains on; the "Line" form also reaches
  // one cell left of the board.
  Bomb({1, 12}, "Plus");
  Bomb({1, 13}, "Line");
  Fill();
  Indicators();
  CountingRound tracker;
  tracker.Plug();

  // What the round computes for the preview and the prediction (the round's
  // own test shows it hands out this reach).
  ExplosionScopeCalculater calc;
  calc.ComputeScope(V(1, 12));
  const std::vector<V>& predicted = calc.GetScope();
  const ExplosionResult explosion = calc.GetResult();
  CellSet scope(predicted.begin(), predicted.end());
  EXPECT_EQ(scope.size(), predicted.size()) << "each cell once";
  EXPECT_EQ(scope, (CellSet{{1, 12}, {2, 12}, {0, 12}, {1, 13}, {2, 13}, {0, 13}}));
  EXPECT_EQ(std::count(explosion.reach.begin(), explosion.reach.end(), V(1, 11)), 1) << "reached, never hit";

  ExplosionScopeShow show;
  show.SetScope(calc.GetScope());
  show.Show();
  EXPECT_EQ(Shown(), scope);

  auto before = Occupants();
  int finished = 0;
  CtrlEliminationExploding* exploding = Exploder(&finished);
  exploding->SetExplosion(explosion);
  exploding->StartEliminate();
  Frames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Hurt(before), scope);
  EXPECT_EQ(tracker.collected.size(), scope.size()) << "every piece killed is collected once";
  EXPECT_EQ(PlayStats::Get().explosions, 1);
  EXPECT_EQ(PlayStats::Get().cellsExploded, static_cast<int>(scope.size()));

  show.Hide();
  EXPECT_TRUE(Shown().empty());
  GameplaySlots::Get().Reset();
}

TEST_F(BombBoard, EachCellIsHitOnceAndEachBorderOncePerExplosion) {
  // A line bomb reaching a plus: the plus's reach overlaps the line's.
  Bomb({2, 14}, "Line");  // (0, 14) to (3, 14)
  Bomb({1, 14}, "Plus");
  engine::RefPtr<Entity> rock(Piece("Rock", {0, 14}, 30));  // in both reaches
  engine::RefPtr<Entity> sturdy(Border(20, true));
  engine::RefPtr<Entity> weak(Border(10, true));
  engine::RefPtr<Entity> tough(Border(10, false));
  // Between (1, 14) and (2, 14), both in the reach; above (1, 13); below (1, 15).
  BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 14}, Direction::Right) = sturdy.get();
  BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 13}, Direction::Top) = weak.get();
  BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 15}, Direction::Bottom) = tough.get();
  Fill();
  CountingRound tracker;
  tracker.Plug();

  ExplosionScopeCalculater calc;
  calc.ComputeScope(V(2, 14));
  int finished = 0;
  CtrlEliminationExploding* exploding = Exploder(&finished);
  exploding->SetExplosion(calc.GetResult());
  exploding->StartEliminate();
  Frames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(rock->FindComponent<ComLife>()->GetHp(), 20) << "hit once";
  EXPECT_EQ(std::count(tracker.collected.begin(), tracker.collected.end(), rock.get()), 0);
  EXPECT_EQ(sturdy->FindComponent<ComLife>()->GetHp(), 10) << "a border between two exploding cells is hit once";
  EXPECT_EQ(BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 14}, Direction::Right), sturdy.get()) << "a surviving border keeps blocking";
  EXPECT_TRUE(sturdy->isVisible() && sturdy->getParent() != nullptr) << "and stays drawn";
  EXPECT_EQ(weak->FindComponent<ComLife>()->GetHp(), 0);
  EXPECT_EQ(BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 13}, Direction::Top), nullptr);
  EXPECT_EQ(tough->FindComponent<ComLife>()->GetHp(), 10) << "not hurt by explosions";
  EXPECT_EQ(BorderHelper::GetBorderCell(*MapData::GetInstance(), {1, 15}, Direction::Bottom), tough.get());
  // Every victim sounds once; one explosion sound per level.
  std::set<Entity*> unique(tracker.collected.begin(), tracker.collected.end());
  EXPECT_EQ(unique.size(), tracker.collected.size()) << "nothing is collected twice";
  EXPECT_EQ(Count("1019"), static_cast<int>(calc.GetScope().size()));
  EXPECT_EQ(Count("BombExplosion"), static_cast<int>(calc.GetResult().levels.size()));
  GameplaySlots::Get().Reset();
}

// Bombs' reaches are remembered between boards: a catalogue loaded or
// cleared in between must be what the next board and explosion grid see.
TEST_F(BombBoard, ReachesFollowTheCatalogueWhenItChanges) {
  Bomb({1, 13}, "Line");
  Bomb({3, 15}, "Plus");
  TileForm* catalogue = TileForm::GetInstance();
  auto reachOf = [](const BoardModel& board, V cell) {
    const int form = board.Piece(board.OccupantAt(cell)).form;
    return form < 0 ? std::vector<V>{} : board.Form(form);
  };
  auto gridReachOf = [](const ExplosionGrid& grid, V cell) {
    const int form = grid.BombAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    return form < 0 ? std::vector<V>{} : grid.forms[static_cast<size_t>(form)];
  };
  const std::vector<V> line = catalogue->GetForm(std::vector<std::string>{"Line"}, V(0.f, 0.f));
  const std::vector<V> plus = catalogue->GetForm(std::vector<std::string>{"Plus"}, V(0.f, 0.f));
  ASSERT_FALSE(line.empty());
  ASSERT_NE(line, plus);
  for (int pass = 0; pass < 2; ++pass) {
    const BoardModel board = BoardModelLive::Current();
    EXPECT_EQ(reachOf(board, {1, 13}), line);
    EXPECT_EQ(reachOf(board, {3, 15}), plus);
    const ExplosionGrid grid = BoardModelLive::Bombs(*MapData::GetInstance(), *catalogue);
    EXPECT_EQ(gridReachOf(grid, {1, 13}), line);
  }
  catalogue->Clear();
  EXPECT_TRUE(reachOf(BoardModelLive::Current(), {1, 13}).empty());
  EXPECT_TRUE(gridReachOf(BoardModelLive::Bombs(*MapData::GetInstance(), *catalogue), {1, 13}).empty());
  ASSERT_TRUE(catalogue->Load(QM_FIXTURES_DIR "/entity/forms.tmx"));
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(reachOf(BoardModelLive::Current(), {1, 13}), line);
  // A catalogue of its own (another object) is not answered from the first one's forms.
  TileForm other;
  EXPECT_TRUE(reachOf(BoardModelLive::Build(*MapData::GetInstance(), other), {3, 15}).empty());
}

TEST_F(BombBoard, AnExplosionOfNothingFinishesAtOnce) {
  Piece("EliminationRed", {1, 14});
  ExplosionScopeCalculater calc;
  calc.ComputeScope(V(1, 14));
  int finished = 0;
  CtrlEliminationExploding* exploding = Exploder(&finished);
  exploding->SetExplosion(calc.GetResult());
  exploding->StartEliminate();
  EXPECT_EQ(finished, 1);
  Frames(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(PlayStats::Get().explosions, 0);
}

TEST_F(BombBoard, LevelsGoOffOneIntervalApart) {
  Bomb({2, 14}, "Line");  // (2, 14), then (1, 14) and (3, 14), then (0, 14)
  Fill();
  std::vector<engine::RefPtr<Entity>> line;
  for (int x = 0; x < 4; ++x) line.emplace_back(MapData::GetInstance()->GetCell(x, 14)->occupant);
  ExplosionScopeCalculater calc;
  calc.ComputeScope(V(2, 14));
  int finished = 0;
  CtrlEliminationExploding* exploding = Exploder(&finished);
  exploding->SetExplosion(calc.GetResult());
  exploding->StartEliminate();
  auto hp = [&](int x) { return line[static_cast<size_t>(x)]->FindComponent<ComLife>()->GetHp(); };
  Frames(3);
  EXPECT_EQ(hp(2), 1);
  Frames(4);  // 0.117 s
  EXPECT_LT(hp(2), 1);
  EXPECT_EQ(hp(1), 1);
  Frames(6);  // 0.217 s
  EXPECT_LT(hp(1), 1);
  EXPECT_LT(hp(3), 1);
  EXPECT_EQ(hp(0), 1);
  EXPECT_EQ(finished, 0);
  Frames(6);
  EXPECT_LT(hp(0), 1);
  EXPECT_EQ(finished, 1);
}

// The bomb mover: scripts of pushes and pops, the row of ids read along the
// connected cells afterwards.
class BombMover : public BombBoard {
 protected:
  // Row 14, cells 0 to 4, from the letters: A and B bombs, digits pieces.
  void Lay(const std::string& row) {
    for (size_t x = 0; x < row.size(); ++x) {
      V cell(float(x), 14.f);
      std::string id(1, row[x]);
      Entity* e = std::isupper(static_cast<unsigned char>(row[x])) ? Bomb(cell, "Plus", id) : Piece(id, cell);
      places[id] = e->getPosition();
      start[x] = e->getPosition();
    }
  }
  Entity* At(int x) { return MapData::GetInstance()->GetCell(x, 14)->occupant; }
  std::string Row() {
    std::string out;
    for (int x = 0; x < kWidth; ++x) {
      Entity* e = At(x);
      out += e != nullptr ? e->GetConfigId() : ".";
      // Every entity stands where its cell's first occupant stood.
      if (e != nullptr) {
        EXPECT_EQ(e->getPosition(), start[x]) << e->GetConfigId() << " in cell " << x;
      }
    }
    return out;
  }
  std::map<std::string, V> places;
  std::map<int, V> start;
  CtrlBombAttachmentMove mover;
};

TEST_F(BombMover, ABombTravelsToTheConnectionsEndAndBack) {
  Lay("A123");
  mover.Push(At(0));
  EXPECT_EQ(mover.GetCarriedBomb(), At(0));
  mover.Push(At(1));
  mover.Push(At(2));
  mover.Push(At(3));
  EXPECT_EQ(Row(), "123A.") << "the bomb stands in the last connected cell";
  mover.Pop();
  EXPECT_EQ(Row(), "12A3.") << "taking a piece back moves the bomb back one step";
  mover.Restore();
  EXPECT_EQ(Row(), "A213.") << "cancelled: the bomb is home, the piece from there where the bomb last stood";
  EXPECT_EQ(mover.GetCarriedBomb(), nullptr);
  EXPECT_TRUE(mover.GetCells().empty());
}

TEST_F(BombMover, TakingTheBombItselfBackLeavesItWhereItStands) {
  Lay("1A23");
  mover.Push(At(0));
  mover.Push(At(1));  // the bomb joins
  mover.Push(At(2));
  EXPECT_EQ(Row(), "12A3.");
  mover.Pop();
  mover.Pop();  // the bomb's own cell: forgotten
  EXPECT_EQ(Row(), "1A23.");
  EXPECT_EQ(mover.GetCarriedBomb(), nullptr);
  mover.Clear();
  EXPECT_EQ(Row(), "1A23.");
}

TEST_F(BombMover, ASecondBombDoesNotStrandTheFirst) {
  Lay("A1B23");
  mover.Push(At(0));
  mover.Push(At(1));
  EXPECT_EQ(Row(), "1AB23");
  mover.Push(At(2));  // B takes over; A waits just behind it
  mover.Push(At(3));
  EXPECT_EQ(Row(), "1A2B3");
  mover.Pop();
  mover.Pop();  // B is back home and forgotten: A travels again
  EXPECT_EQ(Row(), "1AB23");
  EXPECT_EQ(mover.GetCarriedBomb(), At(1));
  mover.Pop();
  EXPECT_EQ(Row(), "A1B23");
  EXPECT_EQ(mover.GetCarriedBomb(), At(0));

  // Cancelling with both bombs carried brings both home.
  mover.Clear();
  mover.Push(At(0));
  mover.Push(At(1));
  mover.Push(At(2));
  mover.Push(At(3));
  mover.Push(At(4));
  EXPECT_EQ(Row(), "1A23B");
  mover.Restore();
  EXPECT_EQ(Row(), "A1B32");
}

}  // namespace
