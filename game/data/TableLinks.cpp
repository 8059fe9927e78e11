/*
 * Checks the ids by which rows of one table name rows of another, once the tables are filled, and
 * repairs the tables where a named row is missing. Depending on the reference, the naming row is
 * erased, kept as it is, or loses only the missing particles. Tables are handled in dependency
 * order: entities are cleaned before the borders that name them, and bullets before the attacks.
 */
#include "data/TableLinks.h"

#include <initializer_list>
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
  // Counts missing references, not rows: an entity lacking both its animation and its effect adds
  // 2 but is erased once.
  int count = 0;
  // Reports a missing row unless present; returns present. Callers combine
  // results with & so that every missing row of an item is reported.
  bool Check(bool present, const char* file, const std::string& id, const char* column, const std::string& ref,
             const char* table, const char* outcome) {
    if (!present) Missing(file, id, column, ref, table, outcome);
    return present;
  }
  void Missing(const char* file, const std::string& id, const char* column, const std::string& ref, const char* table,
               const char* outcome) {
    InformationBox::Show(std::string(file) + ": Id " + id + ": " + column + " names missing " + table + " row \"" +
                         ref + "\"" + outcome);
    ++count;
  }
};

// True when all hold; every element is evaluated, so every problem is reported.
bool All(std::initializer_list<bool> results) {
  // The results are already computed when this loop starts, since a braced list is evaluated in
  // full, left to right, before the call. Joining the checks with && instead would hide the second
  // problem of a row.
  for (bool ok : results)
    if (!ok) return false;
  return true;
}

// Ids of a table's rows that fail a test, in id order so reports are stable.
template <class Table, class Test>
std::vector<std::string> Failing(const Table& table, Test test) {
  // Ids are collected as copies and erased afterwards by Erase, because erasing during the walk
  // would leave the sorted row pointers dangling.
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

// Rewrites each event's list without the unknown particles, keeping the order of the rest. The
// event stays even when its list ends up empty.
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

// Works on the shared table instances and returns the number of missing references found.
// Animations, effects and particles must be loaded first, or rows naming them would be dropped.
int TableLinks::Resolve() {
  Reporter r;
  const auto& animations = *TableAnimation::GetInstance();
  const auto& effects = *TableEffect::GetInstance();
  const char* skipped = "; the row is skipped";

  auto& entities = *TableEntity::GetInstance();
  // An entity needs both references, so an empty EffectId costs it its row unless the effect table
  // has a row with an empty id.
  Erase(entities, Failing(entities, [&](const CiEntity& e) {
          const char* file = "config/entity.csv";
          return All(
              {r.Check(Has(animations, e.AnimationId), file, e.Id, "AnimationId", e.AnimationId, "Animation", skipped),
               r.Check(Has(effects, e.EffectId), file, e.Id, "EffectId", e.EffectId, "Effect", skipped)});
        }));

  auto& roles = *TablePlayerRole::GetInstance();
  // Unlike for entities, an empty EffectId is allowed here, and for enemies below; the animation
  // is still required.
  Erase(roles, Failing(roles, [&](const CiPlayerRole& e) {
          const char* file = "config/player_role.csv";
          return All(
              {r.Check(Has(animations, e.AnimationId), file, e.Id, "AnimationId", e.AnimationId, "Animation", skipped),
               r.Check(EmptyOrHas(effects, e.EffectId), file, e.Id, "EffectId", e.EffectId, "Effect", skipped)});
        }));

  auto& enemies = *TableEnemy::GetInstance();
  Erase(enemies, Failing(enemies, [&](const CiEnemy& e) {
          const char* file = "config/enemy.csv";
          return All(
              {r.Check(Has(animations, e.AnimationId), file, e.Id, "AnimationId", e.AnimationId, "Animation", skipped),
               r.Check(EmptyOrHas(effects, e.EffectId), file, e.Id, "EffectId", e.EffectId, "Effect", skipped)});
        }));

  auto& bullets = *TableBullet::GetInstance();
  Erase(bullets, Failing(bullets, [&](const CiBullet& e) {
          return r.Check(Has(animations, e.AnimationId), "config/bullet.csv", e.Id, "AnimationId", e.AnimationId,
                         "Animation", skipped);
        }));

  // An attack whose bullet is missing stays: the bullet factory already
  // makes nothing for an unknown id, and the melee part of the row is sound.
  for (auto* a : TableIdOrder::Sorted(*TablePlayerRoleAttack::GetInstance()))
    r.Check(EmptyOrHas(bullets, a->BulletId), "config/player_role_attack.csv", a->Id, "BulletId", a->BulletId,
            "Bullet", "");

  // Must come after the entity pass: a border naming an entity erased there is then found broken
  // and dropped too. An empty side is fine.
  auto& borders = *TableBorderSpecification::GetInstance();
  Erase(
      borders, Failing(borders, [&](const CiBorderSpecification& e) {
        const char* file = "config/border_specification.csv";
        return All({r.Check(EmptyOrHas(entities, e.LeftId), file, e.Id, "LeftId", e.LeftId, "Entity", skipped),
                    r.Check(EmptyOrHas(entities, e.RightId), file, e.Id, "RightId", e.RightId, "Entity", skipped),
                    r.Check(EmptyOrHas(entities, e.TopId), file, e.Id, "TopId", e.TopId, "Entity", skipped),
                    r.Check(EmptyOrHas(entities, e.BottomId), file, e.Id, "BottomId", e.BottomId, "Entity", skipped)});
      }));

  // Sorted hands out const rows, so each one is looked up again by its Id to get a row that can be
  // changed. This relies on rows being stored under their own Id.
  auto& effectRows = *TableEffect::GetInstance();
  for (auto* item : TableIdOrder::Sorted(effectRows))
    DropMissingParticles("config/effect.csv", item->Id, effectRows.Find(item->Id)->EffectParticle, r);
  for (auto* item : TableIdOrder::Sorted(bullets))
    DropMissingParticles("config/bullet.csv", item->Id, bullets.Find(item->Id)->EffectParticle, r);
  return r.count;
}
