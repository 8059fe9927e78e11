#include "gameplay/GameTouchUserConnection.h"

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
#include "gameplay/ConnectionRule.h"
#include "gameplay/CtrlConnectImpact.h"
#include "gameplay/CtrlConnectSound.h"
#include "gameplay/CtrlUserConnectAnim.h"
#include "gameplay/CtrlUserConnectHighlight.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/PlayerRoleCollectingExpression.h"
#include "gameplay/UserConnectionLineManager.h"

struct GameTouchUserConnection::Impl : public engine::Node {
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
  bool connecting = false;
  int touchId = -1;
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

  bool init() override {
    if (!Node::init()) return false;
    GameplaySlots& stubs = GameplaySlots::Get();
    lines = std::make_unique<UserConnectionLineManager>();
    lines->SetColorSource([this] { return UserConnectionLineManager::GetColor(cells); });
    bombMover = GameplaySlots::Make(stubs.makeBombMover);
    scope = GameplaySlots::Make(stubs.makeScopeDisplay);
    transformer = GameplaySlots::Make(stubs.makeTransformer);
    skillPrompt = GameplaySlots::Make(stubs.makeSkillPrompt);
    indication = std::make_unique<AttackIndication>();
    indication->SetConnectionSource({[this] { return cells; },
                                     [](const std::vector<engine::Vec2>& connected) {
                                       return GameplaySlots::Get().Round().ComputeConnectionScope(connected);
                                     }});
    resistance = std::make_unique<AttackResistancePrompt>();
    combo = GameplaySlots::Make(stubs.makeCombo);
    hint = GameplaySlots::Make(stubs.makeHint);

    listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return Began(t->getId(), t->getLocation()); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { Moved(t->getId(), t->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { Ended(t->getId(), false); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { Ended(t->getId(), true); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), this);
    return true;
  }

  ~Impl() override {
    if (listener) getEventDispatcher()->removeEventListener(listener.get());
    CtrlUserConnectHighlight::GetInstance()->Restore();
  }

  static Entity* Occupant(const engine::Vec2& cell) { return ConnectionRule::OccupantAt(cell); }
  static engine::Vec2 CellOf(Entity* piece) {
    auto* association = piece->FindComponent<ComCellAssociation>();
    return association != nullptr ? association->coord : engine::Vec2(-1.f, -1.f);
  }

  void MoveShield(const engine::Vec2& world) {
    Entity* shield = resistance->GetShield();
    engine::Node* parent = shield->getParent();
    shield->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
  }

  // The preview of what the connection's end would blow up. The end is the
  // last connected cell: a dragged bomb travels there, so this is where it
  // will explode.
  void IndicateExplosion() {
    if (cells.empty() || Occupant(cells.back()) == nullptr) {
      scope->Hide();
      return;
    }
    scope->SetScope(GameplaySlots::Get().Round().ComputeScope(cells.back()));
    scope->Hide();
    scope->Show();
  }

  void ShowCombo(int delta) {
    comboCount += delta;
    if (comboCount < 0) comboCount = 0;
    combo->Show(comboCount);
  }

  bool Began(int id, const engine::Vec2& p) {
    hint->Stop();
    if (connecting) return true;
    Entity* piece = GameEntityFind::HitEntityOnGroundTest(p);
    if (piece == nullptr || !ConnectionRule::CanStart(piece)) return true;
    touchId = id;
    cells.push_back(CellOf(piece));
    IndicateExplosion();
    bombMover->Push(piece);
    anim.Push(piece);
    CtrlUserConnectHighlight::GetInstance()->Push(piece);
    skillPrompt->Push(piece);
    expression.Activate(piece);
    indication->Push(piece);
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
    Entity* piece = GameEntityFind::HitEntityOnGroundTest(p);
    if (piece == nullptr) return;
    engine::Vec2 cell = CellOf(piece);
    switch (ConnectionRule::Classify(cells, cell)) {
      case ConnectionRule::Step::Connect: Connect(piece, cell); break;
      case ConnectionRule::Step::PopBack: PopBack(); break;
      case ConnectionRule::Step::Ignore: break;
    }
  }

  void Connect(Entity* piece, const engine::Vec2& cell) {
    cells.push_back(cell);
    bombMover->Push(piece);
    Entity* before = Occupant(cells[cells.size() - 2]);
    Entity* last = Occupant(cells.back());
    if (before != nullptr && last != nullptr) lines->InsertEdge(before->getPosition(), last->getPosition());
    IndicateExplosion();
    skillPrompt->Push(piece);
    anim.Push(piece);
    CtrlUserConnectHighlight::GetInstance()->Push(piece);
    transformer->Transform(piece);
    indication->Push(piece);
    sound.Push(piece);
    ShowCombo(1);
    impact.Push(cell);
  }

  void PopBack() {
    Entity* p1 = Occupant(cells[cells.size() - 2]);
    Entity* p2 = Occupant(cells.back());
    cells.pop_back();
    if (p1 != nullptr && p2 != nullptr) lines->DelEdge(p1->getPosition(), p2->getPosition());
    bombMover->Pop();
    anim.Pop();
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
    bool played = !cancelled && ConnectionRule::IsLongEnough(cells.size());
    std::vector<Entity*> pieces;
    if (played) {
      for (const engine::Vec2& c : cells) {
        if (Entity* e = Occupant(c)) pieces.push_back(e);
      }
      expression.Forget();
    } else {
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
  Impl* impl = impl_;
  runAction(engine::Sequence::create(engine::DelayTime::create(2.f),
                                     engine::CallFunc::create([impl] { impl->hint->Start(); })));
  impl_->combo->Init();
  return true;
}

GameTouchUserConnection::~GameTouchUserConnection() {
  InstanceGlobalAccess<GameTouchUserConnection>::ClearInstance(this);
}

void GameTouchUserConnection::SetTouchEnabled(bool enabled) {
  // A listener switched off mid-drag never hears the lift: end the
  // connection now, as a cancel, or its previews would stay up for good.
  if (!enabled && impl_->connecting) impl_->Ended(impl_->touchId, true);
  impl_->listener->setEnabled(enabled);
}
const std::vector<engine::Vec2>& GameTouchUserConnection::GetConnectedCoords() const { return impl_->cells; }
engine::EventListenerTouchOneByOne* GameTouchUserConnection::GetEventListenerTouch() const {
  return impl_->listener.get();
}
bool GameTouchUserConnection::IsConnecting() const { return impl_->connecting; }
int GameTouchUserConnection::GetComboCount() const { return impl_->comboCount; }
UserConnectionLineManager& GameTouchUserConnection::GetLineManager() { return *impl_->lines; }
CtrlUserConnectAnim& GameTouchUserConnection::GetConnectAnim() { return impl_->anim; }
CtrlConnectSound& GameTouchUserConnection::GetConnectSound() { return impl_->sound; }
CtrlConnectImpact& GameTouchUserConnection::GetConnectImpact() { return impl_->impact; }
AttackIndication& GameTouchUserConnection::GetAttackIndication() { return *impl_->indication; }
AttackResistancePrompt& GameTouchUserConnection::GetResistancePrompt() { return *impl_->resistance; }
PlayerRoleCollectingExpression& GameTouchUserConnection::GetCollectingExpression() { return impl_->expression; }
