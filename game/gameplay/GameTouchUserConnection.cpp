/*
 * Follows one finger across the board and keeps the connection it draws, a list of cells in Impl,
 * in step with a set of previews. The listener's callbacks feed Began, Moved and Ended. Moved asks
 * Classify whether the entered piece extends the connection, takes the last one out or changes
 * nothing, and Connect or PopBack then updates the list and the helpers. Ended undoes or keeps the
 * changes, resets the state and hands a played connection to the round last. The replaceable
 * helpers are made from GameplaySlots when Impl is initialised, so a maker set later has no effect
 * on it.
 */
#include "gameplay/GameTouchUserConnection.h"

#include <utility>
#include <vector>

#include "board/BoardModelLive.h"
#include "board/EnemyInfoHelper.h"
#include "board/TileForm.h"
#include "combat/AttackIndication.h"
#include "combat/AttackResistancePrompt.h"
#include "entity/ComSkillPrompt.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Action.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"
#include "entity/GameEntityFind.h"
#include "entity/MapData.h"
#include "gameplay/ConnectionRule.h"
#include "gameplay/CtrlConnectImpact.h"
#include "gameplay/CtrlConnectSound.h"
#include "gameplay/CtrlUserConnectAnim.h"
#include "gameplay/CtrlUserConnectHighlight.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/PlayerRoleCollectingExpression.h"
#include "gameplay/UserConnectionLineManager.h"

// Between connections cells is empty, touchId is -1, comboCount is 0 and connecting is false.
// Began and Ended change these together, so code added here has to keep them in agreement.
struct GameTouchUserConnection::Impl : public engine::Node {
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
  bool connecting = false;
  // The finger that started the connection. Other fingers cannot add cells, remove them or end it.
  int touchId = -1;
  // Connected cells, first to last. They are coordinates and not entities, so every use looks up
  // the occupant again and finds the piece that stands there now, even after the transformer has
  // replaced one.
  std::vector<engine::Vec2> cells;

  std::unique_ptr<UserConnectionLineManager> lines;
  std::unique_ptr<BombAttachmentMover> bombMover;
  std::unique_ptr<ExplosionScopeDisplay> scope;
  CtrlUserConnectAnim anim;
  std::unique_ptr<PieceTransformer> transformer;
  std::unique_ptr<SkillPromptPreview> skillPrompt;
  PlayerRoleCollectingExpression expression;
  std::unique_ptr<AttackIndication> indication;
  std::unique_ptr<AttackResistancePrompt> resistance;
  CtrlConnectSound sound;
  std::unique_ptr<ComboDisplay> combo;
  int comboCount = 0;
  CtrlConnectImpact impact;
  std::unique_ptr<ConnectionHint> hint;
  // Becomes true only at the end of init, so the destructor gives back the hold on the fades only
  // when it was really taken.
  bool holdsFades = false;

  // The skill prompt and the attack preview both ask, in one step of the
  // finger, what the connection's bombs will hit. Within the step the board
  // only changes when the transformer replaces pieces, so the answer is kept
  // from the first question until then and dropped when the step is over.
  struct StepScope {
    bool open = false;
    bool known = false;
    std::vector<engine::Vec2> cells;
    std::vector<engine::Vec2> scope;
  } stepScope;

  // Answers from the stored result only when it was worked out for the same cells. Outside an open
  // step it computes each time and stores nothing. Example: Connect makes the list A, B; the skill
  // prompt's question stores the scope of A, B, and the attack preview's question gets it back,
  // unless Transform cleared `known` in between.
  std::vector<engine::Vec2> ConnectionScope(const std::vector<engine::Vec2>& connected) {
    if (stepScope.known && stepScope.cells == connected) return stepScope.scope;
    std::vector<engine::Vec2> scope = GameplaySlots::Get().Round().ComputeConnectionScope(connected);
    if (stepScope.open) {
      stepScope.known = true;
      stepScope.cells = connected;
      stepScope.scope = scope;
    }
    return scope;
  }
  void OpenStep() {
    stepScope.open = true;
    stepScope.known = false;
  }
  void CloseStep() {
    stepScope.open = false;
    stepScope.known = false;
  }
  void Transform(Entity* piece) {
    // MayTransform is asked first, while the piece is still the one the finger entered.
    if (transformer->MayTransform(piece)) stepScope.known = false;
    transformer->Transform(piece);
  }

  bool init() override {
    if (!Node::init()) return false;
    GameplaySlots& stubs = GameplaySlots::Get();
    lines = std::make_unique<UserConnectionLineManager>();
    // The lambda reads cells when it is called, so the colour goes with the connection as it
    // stands at that moment.
    lines->SetColorSource([this] { return UserConnectionLineManager::GetColor(cells); });
    bombMover = GameplaySlots::Make(stubs.makeBombMover);
    scope = GameplaySlots::Make(stubs.makeScopeDisplay);
    transformer = GameplaySlots::Make(stubs.makeTransformer);
    skillPrompt = GameplaySlots::Make(stubs.makeSkillPrompt);
    indication = std::make_unique<AttackIndication>();
    AttackIndication::ConnectionSource source;
    // Returns a copy, so the indication can keep its list while Connect, PopBack and Ended change
    // the real one.
    source.cells = [this] { return cells; };
    source.scope = [this](const std::vector<engine::Vec2>& connected) { return ConnectionScope(connected); };
    source.pieceAt = [](const engine::Vec2& cell) { return Occupant(cell); };
    source.target = [] { return EnemyInfoHelper::GetEnemyToAttck(); };
    source.roles = [] { return EnemyInfoHelper::StageRoles(); };
    source.lv2Quantity = Singleton<CfgGeneral>::GetInstance()->PlayerRoleAttackLv2Quantity;
    indication->SetConnectionSource(std::move(source));
    skillPrompt->SetScopeSource([this](const std::vector<engine::Vec2>& connected) { return ConnectionScope(connected); });
    resistance = std::make_unique<AttackResistancePrompt>();
    combo = GameplaySlots::Make(stubs.makeCombo);
    hint = GameplaySlots::Make(stubs.makeHint);

    listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return Began(t->getId(), t->getLocation()); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { Moved(t->getId(), t->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { Ended(t->getId(), false); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { Ended(t->getId(), true); };
    // The callbacks hold a plain `this`, which is why the destructor has to remove the listener.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), this);
    CtrlUserConnectHighlight::GetInstance()->HoldFades();
    holdsFades = true;
    return true;
  }

  ~Impl() override {
    // The listener is still null when Node::init failed, since init returns before making it.
    if (listener) getEventDispatcher()->removeEventListener(listener.get());
    CtrlUserConnectHighlight::GetInstance()->Restore();
    if (holdsFades) CtrlUserConnectHighlight::GetInstance()->LetGoOfFades();
  }

  // Null for negative coordinates, a missing cell or an empty one. The first test also covers the
  // (-1, -1) that CellOf gives for a piece without a cell association: Classify finds no occupant
  // there and answers Ignore.
  static Entity* Occupant(const engine::Vec2& cell) {
    if (cell.x < 0.f || cell.y < 0.f) return nullptr;
    MapCell* c = MapData::GetInstance()->GetCell(cell.x, cell.y);
    return c != nullptr ? c->occupant : nullptr;
  }
  // Whether a piece may start a connection (the connection rule on its own
  // board value).
  static bool CanStart(Entity* piece) {
    // The board starts empty and gets only what AddEntity puts in for this piece, so the whole map
    // need not be read to begin a connection.
    BoardModel board;
    BoardEntities side;
    return ConnectionRule::CanStart(board, BoardModelLive::AddEntity(board, piece, side));
  }
  // The rule's step for entering `cell`, on the board as it stands. Which
  // connected piece the cell holds is a question of entities alone (the
  // board value numbers each entity once), so that is answered here; only
  // a step onto a new piece needs the rule's board, and then only of the
  // last cell and the entered one (with the border slots around them).
  // Classify's cell lists, kept so a step of the finger allocates none.
  mutable std::vector<engine::Vec2> classifyLast, classifyRead;
  // With A, B, C connected, entering B pops C, because B is the last but one. Entering A, or
  // staying on C, is ignored. Pieces are compared by entity and not by coordinate. Only a piece
  // that is not yet connected gets as far as the rule.
  ConnectionRule::Step Classify(const engine::Vec2& cell) const {
    Entity* piece = Occupant(cell);
    if (piece == nullptr || cells.empty()) return ConnectionRule::Step::Ignore;
    const size_t n = cells.size();
    if (n >= 2 && Occupant(cells[n - 2]) == piece) return ConnectionRule::Step::PopBack;
    for (const engine::Vec2& c : cells) {
      if (Occupant(c) == piece) return ConnectionRule::Step::Ignore;
    }
    // The last connected cell is enough for the rule here, because the loop above has already
    // ruled out every connected piece.
    classifyLast.assign(1, cells.back());
    classifyRead.assign({cells.back(), cell});
    const BoardModel board = BoardModelLive::Build(*MapData::GetInstance(), *TileForm::GetInstance(), nullptr,
                                                   BoardModelLive::kConnectOnly, &classifyRead);
    return ConnectionRule::Classify(board, classifyLast, cell);
  }
  static engine::Vec2 CellOf(Entity* piece) {
    auto* association = piece->FindComponent<ComCellAssociation>();
    return association != nullptr ? association->coord : engine::Vec2(-1.f, -1.f);
  }

  // The touch point is in world space but a node's position is relative to its parent, so it is
  // converted first.
  void MoveShield(const engine::Vec2& world) {
    Entity* shield = resistance->GetShield();
    engine::Node* parent = shield->getParent();
    shield->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
  }

  // The preview of what the connection's end would blow up. The end is the
  // last connected cell: a dragged bomb travels there, so this is where it
  // will explode.
  void IndicateExplosion() {
    // With no piece at the end nothing can explode, and the marks of the previous end must not
    // stay up.
    if (cells.empty() || Occupant(cells.back()) == nullptr) {
      scope->Hide();
      return;
    }
    scope->SetScope(GameplaySlots::Get().Round().ComputeScope(cells.back()));
    scope->Hide();
    scope->Show();
  }

  // Example: Began makes the count 1, two Connects make it 3 and a PopBack brings it to 2. It is
  // held at zero from below.
  void ShowCombo(int delta) {
    comboCount += delta;
    if (comboCount < 0) comboCount = 0;
    combo->Show(comboCount);
  }

  // Returns true on every path, so the listener claims the touch even when no connection starts. A
  // touch that begins off a startable piece cannot start one later, because Moved does nothing
  // until connecting is set.
  bool Began(int id, const engine::Vec2& p) {
    hint->Stop();
    if (connecting) return true;
    Entity* piece = GameEntityFind::HitEntityOnGroundTest(p);
    if (piece == nullptr || !CanStart(piece)) return true;
    touchId = id;
    // Comes before the helpers are called: the explosion preview, the line colour and the
    // indication's sources all read cells.
    cells.push_back(CellOf(piece));
    IndicateExplosion();
    bombMover->Push(piece);
    anim.Push(piece);
    CtrlUserConnectHighlight::GetInstance()->Push(piece);
    // The step spans the skill prompt and the indication, so both can share one computed scope.
    OpenStep();
    skillPrompt->Push(piece);
    expression.Activate(piece);
    indication->Push(piece);
    CloseStep();
    resistance->SetColorFromEntity(piece);
    MoveShield(p);
    sound.Push(piece);
    ShowCombo(1);
    impact.Push(cells.back());
    connecting = true;
    return true;
  }

  void Moved(int id, const engine::Vec2& p) {
    if (!connecting) return;
    MoveShield(p);
    if (id != touchId) return;
    // Only the piece under the current point is looked at, so one event adds or removes at most
    // one piece.
    Entity* piece = GameEntityFind::HitEntityOnGroundTest(p);
    if (piece == nullptr) return;
    engine::Vec2 cell = CellOf(piece);
    switch (Classify(cell)) {
      case ConnectionRule::Step::Connect: Connect(piece, cell); break;
      case ConnectionRule::Step::PopBack: PopBack(); break;
      case ConnectionRule::Step::Ignore: break;
    }
  }

  void Connect(Entity* piece, const engine::Vec2& cell) {
    cells.push_back(cell);
    bombMover->Push(piece);
    // Both pieces are looked up after the bomb mover has run, so the edge joins what the two cells
    // hold at that point.
    Entity* before = Occupant(cells[cells.size() - 2]);
    Entity* last = Occupant(cells.back());
    if (before != nullptr && last != nullptr) lines->InsertEdge(before->getPosition(), last->getPosition());
    IndicateExplosion();
    OpenStep();
    skillPrompt->Push(piece);
    anim.Push(piece);
    CtrlUserConnectHighlight::GetInstance()->Push(piece);
    // The place in this order matters: the skill prompt has already seen the entered piece
    // unchanged, while the indication, which looks up occupants through its source, sees the board
    // after the change.
    Transform(piece);
    indication->Push(piece);
    CloseStep();
    sound.Push(piece);
    ShowCombo(1);
    impact.Push(cell);
  }

  // Needs at least two connected cells; Classify checks for them before it answers PopBack itself.
  // No step is opened here, so a scope asked for during the pops is computed afresh.
  void PopBack() {
    // Both pieces are fetched before the list shrinks, since the removed one can't be reached
    // through cells afterwards.
    Entity* p1 = Occupant(cells[cells.size() - 2]);
    Entity* p2 = Occupant(cells.back());
    cells.pop_back();
    if (p1 != nullptr && p2 != nullptr) lines->DelEdge(p1->getPosition(), p2->getPosition());
    bombMover->Pop();
    anim.Pop();
    // Turned back before the explosion and attack previews are renewed, so they work on the
    // restored board.
    transformer->Restore(p2);
    IndicateExplosion();
    indication->Pop();
    skillPrompt->Pop();
    sound.Pop();
    ShowCombo(-1);
    impact.Pop();
  }

  void Ended(int id, bool cancelled) {
    if (!connecting) return;
    resistance->GetShield()->setVisible(false);
    if (id != touchId) return;
    bool played = !cancelled && ConnectionRule::IsLongEnough(cells.size(), BoardModelLive::MinimumLength());
    std::vector<Entity*> pieces;
    if (played) {
      // Gathered while cells is still filled, in connection order as Eliminate expects. Cells with
      // no occupant are left out.
      for (const engine::Vec2& c : cells) {
        if (Entity* e = Occupant(c)) pieces.push_back(e);
      }
      expression.Forget();
    } else {
      // The undoing runs before cells is cleared, because the indication can still ask for the
      // connection through its source. A played connection skips this, so its transformed pieces
      // go to the round as they are.
      bombMover->Restore();
      transformer->RestoreAll();
      expression.Deactivate();
      skillPrompt->HideAll();
      ComSkillPrompt::HideAll();
      indication->Restore();
    }
    cells.clear();
    lines->ClearEdges();
    bombMover->Clear();
    anim.Clear();
    CtrlUserConnectHighlight::GetInstance()->Restore();
    skillPrompt->Clear();
    indication->Clear();
    transformer->Clear();
    scope->Hide();
    // A played connection starts a round; the round restarts the hint when
    // it hands the board back, so the hint must not count down meanwhile.
    if (!played) hint->Start();
    connecting = false;
    touchId = -1;
    sound.Clear();
    comboCount = 0;
    combo->Show(0);
    impact.ExitAll();
    // Last on purpose: the state is already reset, so if the round switches touch off from here,
    // SetTouchEnabled finds no connection to cancel.
    if (played) GameplaySlots::Get().Round().Eliminate(pieces);
  }
};

GameTouchUserConnection* GameTouchUserConnection::create() { return engine::create<GameTouchUserConnection>(); }

bool GameTouchUserConnection::init() {
  if (!Node::init()) return false;
  InstanceGlobalAccess<GameTouchUserConnection>::SetInstance(this);
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  // The delayed call captures the child itself, and the action belongs to the parent node that
  // holds that child.
  Impl* impl = impl_;
  runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                     engine::CallFunc::create([impl] { impl->hint->Start(); })));
  impl_->combo->Init();
  return true;
}

GameTouchUserConnection::~GameTouchUserConnection() {
  InstanceGlobalAccess<GameTouchUserConnection>::ClearInstance(this);
}

// Passing the stored touchId gets the cancel past the id check in Ended. With no connection
// running, only the listener changes.
void GameTouchUserConnection::SetTouchEnabled(bool enabled) {
  // A listener switched off mid-drag never hears the lift: end the
  // connection now, as a cancel, or its previews would stay up for good.
  if (!enabled && impl_->connecting) impl_->Ended(impl_->touchId, true);
  impl_->listener->setEnabled(enabled);
}
// This is the live list, not a copy: it changes with each step and is empty once the connection
// ends, before Eliminate is called.
const std::vector<engine::Vec2>& GameTouchUserConnection::GetConnectedCoords() const { return impl_->cells; }
engine::EventListenerTouchOneByOne* GameTouchUserConnection::GetEventListenerTouch() const {
  return impl_->listener.get();
}
bool GameTouchUserConnection::IsConnecting() const { return impl_->connecting; }
int GameTouchUserConnection::GetComboCount() const { return impl_->comboCount; }
// The accessors from here on dereference impl_, so they need an init that succeeded.
UserConnectionLineManager& GameTouchUserConnection::GetLineManager() { return *impl_->lines; }
CtrlUserConnectAnim& GameTouchUserConnection::GetConnectAnim() { return impl_->anim; }
CtrlConnectSound& GameTouchUserConnection::GetConnectSound() { return impl_->sound; }
CtrlConnectImpact& GameTouchUserConnection::GetConnectImpact() { return impl_->impact; }
AttackIndication& GameTouchUserConnection::GetAttackIndication() { return *impl_->indication; }
AttackResistancePrompt& GameTouchUserConnection::GetResistancePrompt() { return *impl_->resistance; }
PlayerRoleCollectingExpression& GameTouchUserConnection::GetCollectingExpression() { return impl_->expression; }
