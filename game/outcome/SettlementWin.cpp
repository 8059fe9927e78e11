#include "outcome/SettlementWin.h"

#include <algorithm>
#include "board/BoardModelLive.h"
#include <cmath>
#include <set>
#include <string>

#include "board/ExplosionScope.h"
#include "board/GameState.h"
#include "board/LyrEliminationBase.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableEffect.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/NotificationCenter.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComLife.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/GameEntityFind.h"
#include "entity/LevelSceneNodes.h"
#include "entity/NodeTraversal.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/CtrlFall.h"
#include "gameplay/GameplayStubs.h"
#include "gameplay/MovementCollect.h"

namespace {
bool IsTrue(const Entity* e, const char* key) {
  auto* data = e->FindComponent<ComAdditionalData>();
  return data != nullptr && data->GetText(key) == "True";
}

bool IsDying(const Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life != nullptr && life->IsDying();
}

engine::Vec2 WorldOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Headless content may lack the shot's pictures; the shot still flies.
engine::Node* LoadIfPresent(const char* path) {
  if (!engine::FileUtils::getInstance()->isFileExist(engine::layoutPathFor(path))) return nullptr;
  return engine::CSLoader::createNode(path);
}

engine::Vec2 CellOf(const Entity* e) {
  auto* cell = e->FindComponent<ComCellAssociation>();
  return cell != nullptr ? cell->coord : engine::Vec2(-1.f, -1.f);
}
}  // namespace

struct SettlementWin::Impl : std::enable_shared_from_this<SettlementWin::Impl> {
  std::function<void(void*, void*)> callback;
  SettlementWin* owner = nullptr;
  Env env;
  State state = kSettleSkillBombs;
  bool started = false;
  bool finished = false;
  int pending = 0;
  int shots = 0;
  int falls = 0;
  std::vector<int> batches;
  engine::Vec2 flyOrigin;
  // Entities settled since the last fall: a death that is vetoed or takes
  // its time must not be settled (or picked as the next bomb) again.
  std::set<Entity*> settled;
  engine::RefPtr<engine::Node> actions;  // runs the waits
  engine::RefPtr<CtrlFall> fall;
  Done fallDone;

  ~Impl() {
    if (fall) {
      fall->SetCallback(nullptr);
      fall->stopAllActions();
    }
    if (actions) {
      actions->stopAllActions();
      // Not from a parent that is itself being torn down (the level scene
      // going away): it lets go of its children on its own.
      engine::Node* parent = actions->getParent();
      if (parent != nullptr && parent->isRunning()) actions->removeFromParent();
    }
  }

  std::weak_ptr<Impl> Weak() { return weak_from_this(); }

  engine::Node* Sky() const {
    if (env.sky != nullptr) return env.sky;
    if (engine::Node* sky = GameplayStubs::Get().Round().GetSkyNode()) return sky;
    return engine::Director::getInstance()->getRunningScene();
  }

  void Later(float delay, std::function<void()> fn) {
    if (!actions) return;
    std::weak_ptr<Impl> w = Weak();
    actions->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([w, fn] {
      if (auto self = w.lock()) fn();
    })));
  }

  std::vector<Entity*> Ground() const {
    std::vector<Entity*> all;
    GameEntityFind::FindEntitiesOnGround(all);
    std::vector<Entity*> out;
    for (Entity* e : all) {
      if (!IsDying(e) && settled.count(e) == 0) out.push_back(e);
    }
    return out;
  }

  void SettleOnce(Entity* e) {
    if (e == nullptr || settled.count(e) != 0 || IsDying(e)) return;
    settled.insert(e);
    Settle(e, Sky());
  }

  void DefaultFall(Done done) {
    if (!fall) {
      fall = CtrlFall::create();
      if (!fall) {
        done();
        return;
      }
      // Under the settlement's own node, so it goes with the settlement.
      actions->addChild(fall.get());
      const float unit = Singleton<CfgGeneral>::GetInstance()->FallUnitDuration;
      if (unit > 0.f) fall->SetFallUnitDuration(unit);
      fall->SetRefillRequest([](void* s, void* slot) { EntityCache::GetInstance()->OnFallRequestEntity(s, slot); });
      fall->SetGrid(MapData::GetInstance());
      if (auto* layer = dynamic_cast<LyrEliminationBase*>(LevelSceneNodes::GetLayer())) {
        fall->SetRenderNode(layer->GetGroundContainer());
      }
      fall->SetTileMap(LevelSceneNodes::GetTileMap());
      std::weak_ptr<Impl> w = Weak();
      fall->SetCallback([w](void*, void*) {
        auto self = w.lock();
        if (!self || !self->fallDone) return;
        Done d = std::move(self->fallDone);
        self->fallDone = nullptr;
        d();
      });
    }
    fallDone = std::move(done);
    fall->Start();
  }

  void StartFall() {
    ++falls;
    std::weak_ptr<Impl> w = Weak();
    Done done = [w] {
      if (auto self = w.lock()) self->OnFallFinished();
    };
    if (env.fall) env.fall(done);
    else DefaultFall(done);
  }

  void OnFallFinished() {
    if (finished) return;
    settled.clear();
    switch (state) {
      case kSettleSkillBombs: SettleSkillBombs(); break;
      case kSettleSkillPieces: SettleSkillPieces(); break;
      case kSettleSteps: SettleSteps(); break;
    }
  }

  void SettleSkillBombs() {
    std::vector<Entity*> bombs;
    for (Entity* e : Ground()) {
      if (IsTrue(e, "IsBomb") && IsTrue(e, "Skill")) bombs.push_back(e);
    }
    if (bombs.empty()) {
      state = kSettleSkillPieces;
      StartFall();
      return;
    }
    Entity* bomb = bombs.back();
    const engine::Vec2 cell = CellOf(bomb);
    // The bomb's explosion levels, as a bomb at the connection's end plays them.
    std::vector<std::vector<engine::Vec2>> rings =
        env.scope ? SplitRings(cell, env.scope(cell)) : BoardModelLive::ExplosionAt(cell).levels;
    float t = 0.f;
    for (auto& ring : rings) {
      Later(t, [this, ring] { ExplodeRing(ring); });
      t += kRingInterval;
    }
    // The bomb itself is settled in ring 0 at the latest; should its cell
    // hold something else by then, it is settled after its rings anyway.
    engine::RefPtr<Entity> keep(bomb);
    Later(t, [this, keep] {
      SettleOnce(keep.get());
      SettleSkillBombs();
    });
  }

  void ExplodeRing(const std::vector<engine::Vec2>& ring) {
    MapData* map = MapData::GetInstance();
    std::vector<engine::RefPtr<Entity>> victims;
    for (const engine::Vec2& c : ring) {
      MapCell* cell = map->IsInside(static_cast<int>(c.x), static_cast<int>(c.y)) ? map->GetCell(c.x, c.y) : nullptr;
      if (cell != nullptr && cell->occupant != nullptr) victims.emplace_back(cell->occupant);
    }
    for (auto& v : victims) SettleOnce(v.get());
    if (ring.empty()) return;
    EntitySound::Play("BombExplosion");
    CtrlEliminationExploding::PlayAnimExplode(ring);
  }



  void SettleSkillPieces() {
    std::vector<engine::RefPtr<Entity>> pieces;
    for (Entity* e : Ground()) {
      if (IsTrue(e, "Skill") && !IsTrue(e, "IsBomb")) pieces.emplace_back(e);
    }
    float t = 0.f;
    for (auto& p : pieces) {
      Later(t, [this, p] { SettleOnce(p.get()); });
      t += kPieceInterval;
    }
    Later(t, [this] {
      state = kSettleSteps;
      StartFall();
    });
  }

  void SettleSteps() {
    GameState* level = GameState::GetInstance();
    if (level->StepsLeft < 1) {
      Complete();
      return;
    }
    const auto& ids = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
    std::vector<Entity*> pieces;
    for (Entity* e : Ground()) {
      if (ids.count(e->GetConfigId()) != 0) pieces.push_back(e);
    }
    GameRandom::Shuffle(pieces.begin(), pieces.end());
    const int n = std::min({static_cast<int>(pieces.size()), kBatch, level->StepsLeft});
    // Steps left but nothing to shoot: the rest of the steps stays unpaid
    // rather than the settlement never ending.
    if (n <= 0) {
      Complete();
      return;
    }
    pending = n;
    batches.push_back(n);
    for (int i = 0; i < n; ++i) {
      engine::RefPtr<Entity> piece(pieces[static_cast<size_t>(i)]);
      settled.insert(piece.get());
      Later(static_cast<float>(i) * kPieceInterval, [this, piece] {
        Shoot(piece);
        GameState* state = GameState::GetInstance();
        --state->StepsLeft;
        engine::NotificationCenter::getInstance()->postNotification("OnGameHudUpdated");
      });
    }
  }

  void Shoot(const engine::RefPtr<Entity>& piece) {
    ++shots;
    EntitySound::Play("GameWinStepFly");
    engine::Node* sky = Sky();
    engine::Node* bullet = LoadIfPresent(kBulletLayout);
    const bool drawn = bullet != nullptr;
    if (bullet == nullptr) bullet = engine::create<engine::Node>();
    const long speed = 1000 + CosmeticRandom::NextBelow(1000);
    if (sky == nullptr || bullet == nullptr) {
      OnBulletReach(nullptr, piece);
      return;
    }
    if (engine::ActionTimeline* timeline = drawn ? engine::CSLoader::createTimeline(kBulletLayout) : nullptr) {
      bullet->runAction(timeline);
      timeline->play("Fly", true);
    }
    NodeTraversal::TraverseAll(bullet, [](engine::Node* n) {
      if (auto* ps = dynamic_cast<engine::ParticleSystem*>(n)) ps->setPositionType(engine::ParticleSystem::PositionType::FREE);
    });
    const engine::Vec2 from = sky->convertToNodeSpace(flyOrigin);
    const engine::Vec2 to = sky->convertToNodeSpace(WorldOf(piece.get()));
    bullet->setPosition(from);
    sky->addChild(bullet);
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (engine::Node* rotated = bullet->getChildByName("Rotated")) {
      rotated->setRotation(-std::atan2(dy, dx) * 180.f / 3.14159265f);
    }
    const float seconds = std::sqrt(dx * dx + dy * dy) / static_cast<float>(speed);
    std::weak_ptr<Impl> w = Weak();
    bullet->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, to), engine::CallFunc::create([w, bullet, piece] {
      if (auto self = w.lock()) self->OnBulletReach(bullet, piece);
    })));
  }

  void OnBulletReach(engine::Node* bullet, const engine::RefPtr<Entity>& piece) {
    EntitySound::Play("GameWinStepFlyHit");
    static const engine::Color3B kColours[] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};
    const engine::Color3B colour = kColours[CosmeticRandom::NextBelow(5)];
    if (bullet != nullptr) {
      NodeTraversal::TraverseAll(bullet, [](engine::Node* n) {
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(n)) ps->stopSystem();
        else if (n->isType<engine::Sprite>()) n->setVisible(false);
      });
      bullet->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::RemoveSelf::create()));
      engine::Node* parent = bullet->getParent();
      engine::Node* blast = parent != nullptr ? LoadIfPresent(kBulletExplosionLayout) : nullptr;
      if (blast != nullptr) {
        blast->setPosition(bullet->getPosition());
        parent->addChild(blast);
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kBulletExplosionLayout)) {
          blast->runAction(timeline);
          timeline->play("Explode", false);
        }
        if (auto* halo = dynamic_cast<engine::ParticleSystem*>(blast->getChildByName("Halo"))) {
          halo->setStartColor(engine::Color4F(colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, 1.f));
          halo->resetSystem();
          halo->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                   engine::CallFunc::create([halo] { halo->stopSystem(); })));
        }
        blast->runAction(engine::Sequence::create(engine::DelayTime::create(10.f), engine::RemoveSelf::create()));
      }
    }
    if (piece && !IsDying(piece.get())) Settle(piece.get(), Sky());
    if (--pending <= 0) {
      pending = 0;
      StartFall();
    }
  }

  void Complete() {
    if (finished) return;
    finished = true;
    if (callback) {
      auto cb = callback;
      cb(owner, nullptr);
    }
  }
};

SettlementWin::SettlementWin() : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  impl_->actions = engine::create<engine::Node>();
}

SettlementWin::~SettlementWin() = default;

void SettlementWin::SetCallback(std::function<void(void*, void*)> callback) { impl_->callback = std::move(callback); }
void SettlementWin::SetEnv(Env env) { impl_->env = std::move(env); }
SettlementWin::Env& SettlementWin::GetEnv() { return impl_->env; }
void SettlementWin::SetState(State state) { impl_->state = state; }
SettlementWin::State SettlementWin::GetState() const { return impl_->state; }
bool SettlementWin::IsFinished() const { return impl_->finished; }
int SettlementWin::GetShotsFired() const { return impl_->shots; }
int SettlementWin::GetFallsStarted() const { return impl_->falls; }
const std::vector<int>& SettlementWin::GetBatches() const { return impl_->batches; }

void SettlementWin::Start() {
  Impl& i = *impl_;
  if (i.started) return;  // once per level
  i.started = true;
  engine::Node* parent = i.env.actionParent;
  if (parent == nullptr) parent = engine::Director::getInstance()->getRunningScene();
  if (parent != nullptr && i.actions) parent->addChild(i.actions.get());
  i.flyOrigin = i.env.flyOrigin ? i.env.flyOrigin() : engine::Vec2();
  OnFallFinished();
}

void SettlementWin::OnFallFinished() { impl_->OnFallFinished(); }

void SettlementWin::Settle(Entity* entity, engine::Node* sky) {
  if (entity == nullptr) return;
  engine::RefPtr<Entity> keep(entity);
  GameState* level = GameState::GetInstance();
  const engine::Vec2 world = WorldOf(entity);
  if (!IsTrue(entity, "Skill")) {
    ++level->GrowthMaterial1Obtained;
    if (sky != nullptr) MovementCollect::Rise(sky, "GrowthMaterial1", sky->convertToNodeSpace(world), 1);
  } else {
    ++level->DiamondsObtained;
    if (engine::Node* parent = entity->getParent()) {
      if (Entity* diamond = EntityCache::GetInstance()->GetEntity("Diamond")) {
        diamond->setPosition(entity->getPosition());
        parent->addChild(diamond);
        MovementCollect::RiseEntity(diamond, 1);
      }
    }
    EntitySound::Play("SettlementExchange");
  }
  if (auto* life = entity->FindComponent<ComLife>()) {
    life->OnDying();
  } else {
    if (auto* cell = entity->FindComponent<ComCellAssociation>()) cell->DisassociateCoord();
    entity->removeFromParent();
  }
}

std::vector<std::vector<engine::Vec2>> SettlementWin::SplitRings(const engine::Vec2& centre,
                                                                  const std::vector<engine::Vec2>& scope) {
  std::vector<std::vector<engine::Vec2>> rings(1, std::vector<engine::Vec2>{centre});
  for (const engine::Vec2& c : scope) {
    const int d = static_cast<int>(std::max(std::fabs(c.x - centre.x), std::fabs(c.y - centre.y)));
    if (d == 0) continue;
    if (rings.size() <= static_cast<size_t>(d)) rings.resize(static_cast<size_t>(d) + 1);
    auto& ring = rings[static_cast<size_t>(d)];
    if (std::find(ring.begin(), ring.end(), c) == ring.end()) ring.push_back(c);
  }
  rings.erase(std::remove_if(rings.begin(), rings.end(), [](const auto& r) { return r.empty(); }), rings.end());
  return rings;
}
