#include "data/TableLinks.h"

#include <string>
#include <vector>

#include "common/InformationBox.h"
#include "data/TableAnimation.h"
#include "data/TableBorderSpecification.h"
#include "data/TableBullet.h"
#include "data/TableEffect.h"
#include "data/TableEnemy.h"
#include "data/TableEntity.h"
#include "data/TableIdOrder.h"
#include "data/TableParticle.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleAttack.h"

namespace {

struct Reporter {
  int count = 0;
  void Missing(const char* file, const std::string& id, const char* column, const std::string& ref,
               const char* table, const char* outcome) {
    InformationBox::Show(std::string(file) + ": Id " + id + ": " + column + " names missing " + table + " row \"" +
                         ref + "\"" + outcome);
    ++count;
  }
};

// Ids of a table's rows that fail a test, in id order so reports are stable.
template <class Table, class Test>
std::vector<std::string> Failing(const Table& table, Test test) {
  std::vector<std::string> ids;
  for (auto* item : TableIdOrder::Sorted(table))
    if (!test(*item)) ids.push_back(item->Id);
  return ids;
}

template <class Table>
void Erase(Table& table, const std::vector<std::string>& ids) {
  for (auto& id : ids) table.erase(id);
}

// A required reference: present and naming an existing row.
template <class Table>
bool Has(const Table& table, const std::string& id) {
  return table.Find(id) != nullptr;
}
// An optional one: empty, or naming an existing row.
template <class Table>
bool EmptyOrHas(const Table& table, const std::string& id) {
  return id.empty() || table.Find(id) != nullptr;
}

void DropMissingParticles(const char* file, const std::string& id,
                          std::unordered_map<std::string, std::vector<std::string>>& groups, Reporter& r) {
  auto& particles = *TableParticle::GetInstance();
  for (auto& [event, list] : groups) {
    std::vector<std::string> kept;
    for (auto& particle : list) {
      if (Has(particles, particle))
        kept.push_back(particle);
      else
        r.Missing(file, id, "EffectParticle", particle, "Particle", "; the particle is skipped");
    }
    list.swap(kept);
  }
}

}  // namespace

int TableLinks::Resolve() {
  Reporter r;
  const auto& animations = *TableAnimation::GetInstance();
  const auto& effects = *TableEffect::GetInstance();
  const char* skipped = "; the row is skipped";

  auto& entities = *TableEntity::GetInstance();
  Erase(entities, Failing(entities, [&](const CiEntity& e) {
          bool ok = true;
          if (!Has(animations, e.AnimationId))
            r.Missing("config/entity.csv", e.Id, "AnimationId", e.AnimationId, "Animation", skipped), ok = false;
          if (!Has(effects, e.EffectId))
            r.Missing("config/entity.csv", e.Id, "EffectId", e.EffectId, "Effect", skipped), ok = false;
          return ok;
        }));

  auto& roles = *TablePlayerRole::GetInstance();
  Erase(roles, Failing(roles, [&](const CiPlayerRole& e) {
          bool ok = true;
          if (!Has(animations, e.AnimationId))
            r.Missing("config/player_role.csv", e.Id, "AnimationId", e.AnimationId, "Animation", skipped), ok = false;
          if (!EmptyOrHas(effects, e.EffectId))
            r.Missing("config/player_role.csv", e.Id, "EffectId", e.EffectId, "Effect", skipped), ok = false;
          return ok;
        }));

  auto& enemies = *TableEnemy::GetInstance();
  Erase(enemies, Failing(enemies, [&](const CiEnemy& e) {
          bool ok = true;
          if (!Has(animations, e.AnimationId))
            r.Missing("config/enemy.csv", e.Id, "AnimationId", e.AnimationId, "Animation", skipped), ok = false;
          if (!EmptyOrHas(effects, e.EffectId))
            r.Missing("config/enemy.csv", e.Id, "EffectId", e.EffectId, "Effect", skipped), ok = false;
          return ok;
        }));

  auto& bullets = *TableBullet::GetInstance();
  Erase(bullets, Failing(bullets, [&](const CiBullet& e) {
          if (Has(animations, e.AnimationId)) return true;
          r.Missing("config/bullet.csv", e.Id, "AnimationId", e.AnimationId, "Animation", skipped);
          return false;
        }));

  auto& attacks = *TablePlayerRoleAttack::GetInstance();
  Erase(attacks, Failing(attacks, [&](const CiPlayerRoleAttack& e) {
          if (EmptyOrHas(bullets, e.BulletId)) return true;
          r.Missing("config/player_role_attack.csv", e.Id, "BulletId", e.BulletId, "Bullet", skipped);
          return false;
        }));

  auto& borders = *TableBorderSpecification::GetInstance();
  Erase(borders, Failing(borders, [&](const CiBorderSpecification& e) {
          bool ok = true;
          for (auto [column, ref] : {std::pair<const char*, const std::string*>{"LeftId", &e.LeftId},
                                     {"RightId", &e.RightId},
                                     {"TopId", &e.TopId},
                                     {"BottomId", &e.BottomId}})
            if (!EmptyOrHas(entities, *ref))
              r.Missing("config/border_specification.csv", e.Id, column, *ref, "Entity", skipped), ok = false;
          return ok;
        }));

  for (auto* item : TableIdOrder::Sorted(*TableEffect::GetInstance()))
    DropMissingParticles("config/effect.csv", item->Id, TableEffect::GetInstance()->Find(item->Id)->EffectParticle,
                         r);
  for (auto* item : TableIdOrder::Sorted(bullets))
    DropMissingParticles("config/bullet.csv", item->Id, bullets.Find(item->Id)->EffectParticle, r);
  return r.count;
}
