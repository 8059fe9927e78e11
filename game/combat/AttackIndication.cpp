#include "combat/AttackIndication.h"

#include <algorithm>
#include <set>
#include <string>

#include "board/EnemyInfoHelper.h"
#include "board/LyrStage.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "combat/AttackValueCalculator.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComHpBar.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

namespace {
bool IsColoredPiece(Entity* e) { return PieceRules::IsColouredPieceId(e->GetConfigId()); }

std::string ColorOf(Entity* e) {
  auto* data = e->FindComponent<ComAdditionalData>();
  return data != nullptr ? data->GetText(PieceRules::kColor) : std::string();
}

// Counts per role, in order of first appearance.
struct Counts {
  std::vector<std::pair<Entity*, int>> list;
  void Add(Entity* role) {
    for (auto& [r, n] : list) {
      if (r == role) {
        ++n;
        return;
      }
    }
    list.emplace_back(role, 1);
  }
};

PlayerRoleItem& RoleItem(AttackIndicationRet& ret, Entity* role) {
  auto [it, added] = ret.roleResults.try_emplace(role);
  if (added) ret.roleOrder.push_back(role);
  return it->second;
}

void SetLevel(PlayerRoleItem& item, int count, int lv2Quantity) {
  bool strong = count >= lv2Quantity;
  const char* lv = strong ? "Lv2" : "Lv1";
  item.attackLevel = strong ? 2 : 1;
  for (const char* step : {"AttackReady", "AttackRush", "AttackHit", "AttackBack"}) {
    item.clipNames[step] = std::string(step) + lv;
  }
  item.clipNames["Attack"] = std::string("Attack") + lv;
  item.clipNames["EffectAttack"] = std::string("Attack") + lv;
}
}  // namespace

struct AttackIndication::Impl {
  std::vector<Entity*> pieces;
  AttackIndicationRet ret;
  ConnectionSource source;
};

AttackIndication::AttackIndication() : impl_(std::make_unique<Impl>()) {
  InstanceGlobalAccess<AttackIndication>::SetInstance(this);
}

AttackIndication::~AttackIndication() { InstanceGlobalAccess<AttackIndication>::ClearInstance(this); }

void AttackIndication::SetConnectionSource(ConnectionSource source) { impl_->source = std::move(source); }

bool AttackIndication::IsResistance(Entity* entity, Entity* enemy) {
  if (enemy == nullptr) return true;
  if (entity == nullptr) return false;
  auto* resistance = enemy->FindComponent<ComAttackResistance>();
  return resistance != nullptr && resistance->Resists(ColorOf(entity));
}

Entity* AttackIndication::FindCollector(Entity* piece, const std::vector<Entity*>& roles) {
  if (piece == nullptr) return nullptr;
  for (Entity* role : roles) {
    auto* collecting = role->FindComponent<ComCollecting>();
    if (collecting != nullptr && collecting->Collects(piece->GetConfigId())) return role;
  }
  return nullptr;
}

int AttackIndication::ExpectedPercent(int hp, int hpMax, int total) {
  if (hpMax <= 0) return 0;
  long long left = static_cast<long long>(hp) - total;
  return static_cast<int>(left * 100 / hpMax);
}

std::vector<Entity*> AttackIndication::StageRoles() {
  std::vector<Entity*> roles;
  if (LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance()) {
    for (auto& [id, role] : stage->roles) {
      if (role != nullptr) roles.push_back(role);
    }
  }
  return roles;
}

AttackIndicationRet AttackIndication::Compute(const std::vector<Entity*>& pieces, const std::vector<Entity*>& scope,
                                              const std::vector<Entity*>& roles, Entity* target, int lv2Quantity) {
  AttackIndicationRet ret;
  ret.target = target;
  std::set<Entity*> seen;
  Counts connection, explosion;
  Entity* lastCollector = nullptr;
  // Uncollected pieces by id, in order of first appearance.
  std::vector<std::pair<std::string, std::vector<Entity*>>> uncollected;
  auto addUncollected = [&](Entity* piece) {
    for (auto& [id, list] : uncollected) {
      if (id == piece->GetConfigId()) {
        list.push_back(piece);
        return;
      }
    }
    uncollected.push_back({piece->GetConfigId(), {piece}});
  };

  for (Entity* piece : pieces) {
    if (piece == nullptr) continue;
    if (Entity* role = FindCollector(piece, roles)) {
      connection.Add(role);
      ret.collectorOfPiece[piece] = role;
      lastCollector = role;
    } else if (target != nullptr && IsColoredPiece(piece)) {
      addUncollected(piece);
      ret.uncollectedPiece[piece] = 1;
    }
    seen.insert(piece);
  }
  std::vector<Entity*> scopeOnly;
  for (Entity* piece : scope) {
    if (piece == nullptr || seen.count(piece) != 0) continue;
    seen.insert(piece);
    scopeOnly.push_back(piece);
    if (Entity* role = FindCollector(piece, roles)) {
      explosion.Add(role);
    } else if (target != nullptr && IsColoredPiece(piece)) {
      addUncollected(piece);
    }
  }

  auto credit = [&](Entity* role, int value) {
    if (role != nullptr) RoleItem(ret, role).attackValue += value;
    else ret.unassignedAttack += value;
    ret.totalAttack += value;
  };

  for (auto& [role, count] : explosion.list) {
    if (target != nullptr && !IsResistance(role, target)) {
      credit(lastCollector, AttackValueCalculator::GetAttackValue(role, count));
    }
  }
  for (auto& [role, count] : connection.list) {
    int value = (target != nullptr && !IsResistance(role, target)) ? AttackValueCalculator::GetAttackValue(role, count) : 0;
    PlayerRoleItem& item = RoleItem(ret, role);
    item.attackValue += value;
    ret.totalAttack += value;
    SetLevel(item, count, lv2Quantity);
  }

  int d = 0;
  if (target != nullptr) {
    for (auto& [id, list] : uncollected) {
      if (!IsResistance(list.front(), target)) d += static_cast<int>(list.size());
    }
  }
  if (d > 0) credit(lastCollector, AttackValueCalculator::GetUncollectedValue(d));

  if (target != nullptr) {
    int additional = 0;
    auto addOf = [&](Entity* piece) {
      auto* property = piece->FindComponent<ComEliminationProperty>();
      if (property == nullptr || property->additionalAttack == 0) return;
      std::string color = ColorOf(piece);
      if (!color.empty() && IsResistance(piece, target)) return;
      additional += property->additionalAttack;
    };
    for (Entity* piece : pieces) {
      if (piece != nullptr) addOf(piece);
    }
    for (Entity* piece : scopeOnly) addOf(piece);
    if (additional != 0) credit(connection.list.empty() ? nullptr : connection.list.front().first, additional);
  }
  return ret;
}

void AttackIndication::Process() {
  Entity* target = EnemyInfoHelper::GetEnemyToAttck();
  // The connection's cells in order, as the finger drew them (a dragged bomb
  // swaps places with the pieces it passes, so the pieces' own cells are not
  // in that order).
  std::vector<engine::Vec2> cells;
  if (impl_->source.cells) cells = impl_->source.cells();
  if (cells.empty()) {
    for (Entity* piece : impl_->pieces) {
      auto* cell = piece->FindComponent<ComCellAssociation>();
      if (cell != nullptr) cells.push_back(cell->coord);
    }
  }
  std::vector<Entity*> scope;
  if (!cells.empty() && impl_->source.scope) {
    MapData* map = MapData::GetInstance();
    for (const engine::Vec2& c : impl_->source.scope(cells)) {
      if (c.x < 0.f || c.y < 0.f) continue;
      MapCell* cell = map->GetCell(c.x, c.y);
      if (cell != nullptr && cell->occupant != nullptr) scope.push_back(cell->occupant);
    }
  }
  impl_->ret = Compute(impl_->pieces, scope, StageRoles(), target,
                       Singleton<CfgGeneral>::GetInstance()->PlayerRoleAttackLv2Quantity);
}

void AttackIndication::ShowIndication() {
  Entity* target = impl_->ret.target;
  if (target == nullptr) return;
  auto* bar = target->FindComponent<ComHpBar>();
  auto* life = target->FindComponent<ComLife>();
  if (bar == nullptr || life == nullptr) return;
  bar->SetPercentExpected(ExpectedPercent(life->GetHp(), life->GetHpMax(), impl_->ret.totalAttack));
  bar->SetText(std::to_string(impl_->ret.totalAttack) + "/" + std::to_string(life->GetHp()));
  bar->ShowText();
}

void AttackIndication::Push(Entity* piece) {
  if (piece == nullptr) return;
  impl_->pieces.push_back(piece);
  Process();
  ShowIndication();
}

void AttackIndication::Pop() {
  if (impl_->pieces.empty()) return;
  impl_->pieces.pop_back();
  Process();
  ShowIndication();
}

void AttackIndication::Restore() {
  Entity* target = impl_->ret.target;
  if (target == nullptr) return;
  auto* bar = target->FindComponent<ComHpBar>();
  auto* life = target->FindComponent<ComLife>();
  if (bar != nullptr && life != nullptr) bar->SetPercentExpected(ComHpBar::PercentOf(life->GetHp(), life->GetHpMax()));
}

void AttackIndication::Clear() {
  impl_->pieces.clear();
  Entity* target = impl_->ret.target;
  if (target == nullptr) return;
  if (auto* bar = target->FindComponent<ComHpBar>()) bar->HideText();
}

const AttackIndicationRet& AttackIndication::GetRet() const { return impl_->ret; }
const std::vector<Entity*>& AttackIndication::GetPieces() const { return impl_->pieces; }
