/*
 * Builds the scene of a running level and supplies the helper objects its connection layer works
 * with. The scene keeps its content in one inner node, whose Load creates the layers in a fixed
 * order: touch input, hint, enemy fidgeting, round control, stage, board, interface, and then the
 * guide once the round has started. Factories stored in GameplaySlots stand between this code and
 * the pieces it makes, so they have to be installed before a layer asks for one. The level comes
 * from GameState, which must already hold it when the scene is initialised.
 */
#include "gameplay/SceneGameplay.h"

#include <utility>

#include "board/ConfiguratorElimination.h"
#include "board/ConfiguratorStage.h"
#include "board/GameState.h"
#include "board/LevelSceneLauncher.h"
#include "board/LyrStage.h"
#include "combat/CtrlEnemyPettyAction.h"
#include "combat/CtrlSkillPrompt.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "engine/Director.h"
#include "gameplay/CtrlBombAttachmentMove.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/CtrlTransform.h"
#include "gameplay/EliminatingHint.h"
#include "gameplay/ExplosionScopeShow.h"
#include "gameplay/GameTouchStage.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/GameplayInstall.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/LyrElimination.h"
#include "data/CfgGeneral.h"
#include "player/UserData.h"

namespace {
// Layers whose own code is not in yet keep their place in the scene as
// plain named nodes.
engine::Node* Placeholder(const char* name) {
  engine::Node* node = engine::create<engine::Node>();
  if (node != nullptr) node->setName(name);
  return node;
}


// The connection layer's hint requests: the hint only runs while the board
// waits for input, whatever the layer asks.
class HintLink : public ConnectionHint {
 public:
  void Start() override {
    CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    // A request made in another state is dropped, not remembered, so the hint has to be asked for
    // again once the board waits. With no round registered the hint starts unconditionally.
    if (round != nullptr && round->GetState() != CtrlGameplay::State::WaitingForInput) return;
    if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Start();
  }
  void Stop() override {
    if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Stop();
  }
};
// The connection layer's skill prompt: the roles' charge preview, counting
// what the connection's bombs will hit through the round's scope.
class SkillPromptLink : public SkillPromptPreview {
 public:
  // Sets a default scope source, so the preview can count bomb hits without a call to
  // SetScopeSource. The round is looked up on each call, not captured here.
  SkillPromptLink() {
    prompt_.SetScopeSource([](const std::vector<engine::Vec2>& cells) {
      return GameplaySlots::Get().Round().ComputeConnectionScope(cells);
    });
  }
  void SetScopeSource(ScopeSource source) override {
    // An empty source is ignored and leaves the current one in place.
    if (source) prompt_.SetScopeSource(std::move(source));
  }
  void Push(Entity* piece) override { prompt_.Push(piece); }
  void Pop() override { prompt_.Pop(); }
  void Clear() override { prompt_.Clear(); }
  void HideAll() override { prompt_.HideAll(); }

 private:
  CtrlSkillPrompt prompt_;
};
}  // namespace

// Only stores factories; each call of one makes a fresh object owned by the caller. Installing
// again just overwrites the same five slots and leaves makeUi and makeGuide as they were.
void InstallGameplay() {
  GameplaySlots& slots = GameplaySlots::Get();
  slots.makeHint = [] { return std::make_unique<HintLink>(); };
  slots.makeTransformer = [] { return std::make_unique<CtrlTransform>(); };
  slots.makeSkillPrompt = [] { return std::make_unique<SkillPromptLink>(); };
  slots.makeBombMover = [] { return std::make_unique<CtrlBombAttachmentMove>(); };
  slots.makeScopeDisplay = [] { return std::make_unique<ExplosionScopeShow>(); };
}

class SceneGameplay::Impl : public engine::Node {
 public:
  bool Load() {
    sky = engine::create<engine::Node>();
    // The connection's pieces, again: a test may have reset the slots.
    InstallGameplay();
    GameTouchUserConnection* touch = GameTouchUserConnection::create();
    GameTouchStage* touchStage = GameTouchStage::create();
    if (sky == nullptr || touch == nullptr || touchStage == nullptr) return false;
    // The second argument ranks the layers, whatever order they are added in: stage -1, round and
    // board 0, touch layers 1, guide 2, sky 3, interface 4.
    addChild(sky, 3);
    addChild(touch, 1);
    addChild(touchStage, 1);
    // The hint belongs to the connection layer.
    hint = EliminatingHint::create();
    if (hint == nullptr) return false;
    const CfgGeneral* general = Singleton<CfgGeneral>::GetInstance();
    // A zero or negative table value keeps the hint's own interval.
    if (general->EliminatingHintInterval > 0.f) hint->SetInterval(general->EliminatingHintInterval);
    if (general->EliminatingHintAnimationInterval > 0.f) hint->SetIntervalAnimation(general->EliminatingHintAnimationInterval);
    touch->addChild(hint);
    // The enemies fidget while the level runs.
    CtrlEnemyPettyAction* petty = CtrlEnemyPettyAction::create();
    if (petty == nullptr) return false;
    touch->addChild(petty);
    petty->Start();

    round = CtrlGameplay::create();
    if (round == nullptr) return false;
    addChild(round, 0);

    GameState* level = GameState::GetInstance();
    stage = LyrStage::create();
    if (stage == nullptr) return false;
    addChild(stage, -1);
    ConfiguratorStage stageBuilder;
    stageBuilder.SetLayerRole(stage);
    stageBuilder.Configure(&level->GetLevel());

    board = LyrElimination::create();
    if (board == nullptr) return false;
    addChild(board, 0);
    ConfiguratorElimination boardBuilder;
    boardBuilder.SetLayerGame(board);
    boardBuilder.Configure(&level->GetLevel());

    // The interface reads the stage and the board, so it comes after them.
    const GameplaySlots& slots = GameplaySlots::Get();
    // An unset slot and a factory that returns null end the same way, with an empty node named
    // UiGame.
    ui = slots.makeUi ? slots.makeUi() : nullptr;
    if (ui == nullptr) ui = Placeholder("UiGame");
    if (ui == nullptr) return false;
    addChild(ui, 4);

    // Started only now that the stage, board and interface are all in place; the guide is made
    // after it and so meets a started round.
    round->Start();
    // The guide is optional: null is no failure, and GetGuide then returns null.
    guide = slots.makeGuide ? slots.makeGuide() : nullptr;
    if (guide != nullptr) addChild(guide, 2);
    // Reached only when every required layer was built, since each failure above returns first.
    Singleton<UserData>::GetInstance()->Save();
    return true;
  }

  engine::Node* sky = nullptr;
  engine::Node* ui = nullptr;
  engine::Node* guide = nullptr;
  EliminatingHint* hint = nullptr;
  CtrlGameplay* round = nullptr;
  LyrStage* stage = nullptr;
  LyrElimination* board = nullptr;
};

SceneGameplay::SceneGameplay() { InstanceGlobalAccess<SceneGameplay>::SetInstance(this); }
SceneGameplay::~SceneGameplay() { InstanceGlobalAccess<SceneGameplay>::ClearInstance(this); }

SceneGameplay* SceneGameplay::create() { return engine::create<SceneGameplay>(); }

bool SceneGameplay::init() {
  if (!engine::Scene::init()) return false;
  setName("SceneGameplay");
  // impl_ is set before Load runs, so code called during loading can already use the getters
  // below; each returns null until Load has reached its layer.
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  return impl_->Load();
}

void SceneGameplay::onEnter() {
  engine::Scene::onEnter();
  UiTrace::OpenOf(*this);
}

engine::Node* SceneGameplay::GetNodeSky() const { return impl_ != nullptr ? impl_->sky : nullptr; }
CtrlGameplay* SceneGameplay::GetCtrlGameplay() const { return impl_ != nullptr ? impl_->round : nullptr; }
LyrElimination* SceneGameplay::GetLyrElimination() const { return impl_ != nullptr ? impl_->board : nullptr; }
engine::Node* SceneGameplay::GetUi() const { return impl_ != nullptr ? impl_->ui : nullptr; }
engine::Node* SceneGameplay::GetGuide() const { return impl_ != nullptr ? impl_->guide : nullptr; }
