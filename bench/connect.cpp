// Cost of one move of the finger on a 9 x 9 board with three bombs and every
// connection preview on: a Connect (join) or a Pop (take back). The last
// line prints the time per move as a fraction of 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/LyrStage.h"
#include "entity/MapData.h"
#include "entity/ComAttackResistance.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComConnect.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/UserConnectionLineManager.h"

namespace {
using engine::Vec2;
// A 9 x 9 board is therefore 720 units wide, with cell centres from 40 to 680.
constexpr float kCell = 80.f;
const std::string kArmatures = QM_FIXTURES_DIR "/connect/connect.armature.xml";

// Reach of a bomb: its 3 x 3 block, as a plain explosion scope.
struct BlockScope : RoundLink {
  // Returns nine cells row by row, the centre included, and does not clip to the board: cell (0,
  // 0) yields (-1, -1) up to (1, 1).
  std::vector<Vec2> ComputeScope(const Vec2& cell) override {
    std::vector<Vec2> out;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) out.emplace_back(cell.x + float(dx), cell.y + float(dy));
    return out;
  }
  // Only the last cell of the chain counts, so the reach follows the finger. The empty check comes
  // first because back() on an empty vector is undefined.
  std::vector<Vec2> ComputeConnectionScope(const std::vector<Vec2>& cells) override {
    return cells.empty() ? std::vector<Vec2>() : ComputeScope(cells.back());
  }
} scopeLink;

Entity* Piece(const std::string& id, bool bomb) {
  Entity* e = Entity::create();
  e->SetConfigId(id);
  e->AddComponent(std::make_shared<ComCellAssociation>());
  auto life = std::make_shared<ComLife>();
  e->AddComponent(life);
  auto connect = std::make_shared<ComConnect>();
  // Plain pieces and bombs both accept both ids, so one chain can run through either kind without
  // a break.
  connect->SetConnectableIds({{"EliminationRed", ""}, {"BombRed", ""}});
  connect->connectFirst = true;
  e->AddComponent(connect);
  e->AddComponent(std::make_shared<ComLockable>());
  auto data = std::make_shared<ComAdditionalData>();
  data->texts["Color"] = "Red";
  if (bomb) data->texts["IsBomb"] = "True";
  e->AddComponent(data);
  e->AddComponent(std::make_shared<ComEliminationProperty>());
  auto circle = std::make_shared<ComBoundingCircle>();
  // Two radii make 60, less than the 80 between neighbouring centres, which leaves a gap of 20
  // between adjacent circles.
  circle->SetRadius(30.f);
  e->AddComponent(circle);
  auto armature = std::make_shared<ComArmature>();
  armature->SetMapping({{"Idle", "idle"},
                        {"ActivateKeep", "keep1"},
                        {"ActivateKeep2", "keep2"},
                        {"ActivateKeep3", "keep3"},
                        {"Deactivate", "deactivate"},
                        {"ConnectImpactEnter", "enter"},
                        {"ConnectImpactExit", "exit"}});
  // The armature is looked up by name, so the Board constructor has to register the armature file
  // before it makes pieces or lines.
  armature->SetArmatureMain(engine::Armature::create("ConnectPiece"));
  e->AddComponent(armature);
  return e;
}

Entity* Line() {
  Entity* line = Entity::create();
  auto armature = std::make_shared<ComArmature>();
  armature->SetMapping({{"Empty", "empty"}, {"Red_1", "red1"}, {"Red_2", "red2"}, {"Red_3", "red3"}});
  armature->SetArmatureMain(engine::Armature::create("ConnectLine"));
  line->AddComponent(armature);
  return line;
}

// A playable board for the life of the object. It works through process-wide singletons (director,
// map, general settings, gameplay slots), so two Boards must not be alive at once.
struct Board {
  engine::Scene* scene = nullptr;
  GameTouchUserConnection* touch = nullptr;
  std::vector<Vec2> snake;  // the path the finger takes

  Board() {
    engine::Director::getInstance()->reset();
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatures);
    Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum = 3;
    // Reset comes before the two slots are filled, so that it cannot undo them. scopeLink has
    // static storage and therefore outlives the Board that points to it.
    GameplaySlots::Get().Reset();
    GameplaySlots::Get().round = &scopeLink;
    GameplaySlots::Get().lineMaker = Line;
    scene = engine::create<engine::Scene>();
    engine::Director::getInstance()->replaceSceneNow(scene);
    MapData::GetInstance()->Reset(9, 9, std::vector<int>(81, MapCell::kPlaceable));
    auto* ground = engine::create<engine::Node>();
    scene->addChild(ground);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        // Of the three bombs only (2, 1) lies on the snake. Row 1 is walked from right to left, so
        // the finger reaches it at index 9 + 6 = 15.
        bool bomb = (x == 2 && y == 1) || (x == 6 && y == 4) || (x == 3 && y == 7);
        Entity* e = Piece(bomb ? "BombRed" : "EliminationRed", bomb);
        e->setPosition(Vec2(float(x) * kCell + 40.f, float(y) * kCell + 40.f));
        ground->addChild(e);
        e->GetComponent<ComCellAssociation>()->AssociateCoord(Vec2(float(x), float(y)));
      }
    auto* stage = LyrStage::create();
    scene->addChild(stage, -1);
    Entity* enemy = Entity::create();
    auto life = std::make_shared<ComLife>();
    enemy->AddComponent(life);
    life->SetHpMax(100000);
    life->SetHp(100000);
    enemy->AddComponent(std::make_shared<ComAttackResistance>());
    stage->addChild(enemy);
    stage->AddToWave(0, enemy);
    Entity* role = Entity::create();
    auto collecting = std::make_shared<ComCollecting>();
    collecting->entityIds.insert("EliminationRed");
    role->AddComponent(collecting);
    stage->addChild(role);
    stage->roles["PlayerRoleFox"] = role;
    touch = GameTouchUserConnection::create();
    // The connection lines go into the same ground node as the pieces, so both share one
    // coordinate space.
    touch->GetLineManager().SetContainer(ground);
    scene->addChild(touch, 1);
    // Rows 0..2 as a snake: 27 cells, three stages of every preview.
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < 9; ++i) snake.emplace_back(float(y % 2 == 0 ? i : 8 - i), float(y));
    // Drains the pool here so that the releases left over from set-up do not fall inside the first
    // timed stroke. The scene tree keeps its nodes alive, and the raw pointers in this struct rely
    // on that.
    engine::AutoreleasePool::getInstance()->clear();
  }
  // The nodes go first, while the map and the slots are still set up, in case their clean-up
  // reaches for either. The pool is cleared last, to free what the earlier steps let go.
  ~Board() {
    scene->removeAllChildrenWithCleanup(true);
    MapData::GetInstance()->Reset(0, 0);
    GameplaySlots::Get().Reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Must stay the same mapping as the setPosition call in the constructor, or touches would miss
  // the pieces: cell (2, 1) gives (200, 120).
  static Vec2 At(const Vec2& cell) { return Vec2(cell.x * kCell + 40.f, cell.y * kCell + 40.f); }

  // One drag out and back; returns the number of moves made.
  int Stroke() {
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    // The first touch only starts the drag and is not counted as a move. With 27 cells there are
    // 26 moves out and 26 back, so a stroke returns 52.
    input->injectTouchBegan(1, At(snake.front()));
    for (size_t i = 1; i < snake.size(); ++i) input->injectTouchMoved(1, At(snake[i]));
    // The index drops after the test, so the body sees 25 down to 0 and the unsigned value is
    // never used after wrapping. The last cell is skipped because the finger is already there.
    for (size_t i = snake.size() - 1; i-- > 0;) input->injectTouchMoved(1, At(snake[i]));
    // The touch is cancelled, not ended, so the stroke does not finish as a normal release, and
    // the next one can begin with the same touch id.
    input->injectTouchCancelled(1, At(snake.front()));
    return static_cast<int>(2 * (snake.size() - 1));
  }
};

void BM_ConnectAndPop(benchmark::State& state) {
  Board board;
  int moves = 0;
  for (auto _ : state) {
    moves += board.Stroke();
    // The frame between strokes runs off the clock: the engine gets its update, but only the
    // handling of touches is measured.
    state.PauseTiming();
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    state.ResumeTiming();
  }
  // kIsRate divides the total by the elapsed time, so the counter shows moves per second.
  state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConnectAndPop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Times the strokes again by hand, since the closing line needs a plain time per move rather
  // than the library's time per stroke.
  double total = 0.0;
  long moves = 0;
  {
    // The inner block destroys the board before the result is printed.
    Board board;
    for (int i = 0; i < 5; ++i) board.Stroke();  // warm up
    for (int i = 0; i < 200; ++i) {
      // The clock spans the stroke alone, and the main loop runs after it stops. 200 strokes of 52
      // moves give 10400 moves; total is in milliseconds, so total / moves is already the fraction
      // of 1 ms.
      auto start = std::chrono::steady_clock::now();
      moves += board.Stroke();
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
  }
  std::printf("connect: %.4f of 1 ms per move\n", total / double(moves));
  return 0;
}
