/*
 * Copies an attack table row into a parameter record and finds records by attack level.
 */
#include "entity/ComAttack.h"

#include "data/CiPlayerRoleAttack.h"

ComAttack::Param ComAttack::Param::FromRow(const CiPlayerRoleAttack& row) {
  Param p;
  int kind = row.GetKind();
  p.kind = kind == CiPlayerRoleAttack::KindUnknown ? KindMelee : kind;
  p.bulletId = row.BulletId;
  p.launchPoint = engine::Vec2(row.BulletLaunchPoint.x, row.BulletLaunchPoint.y);
  p.bulletDelay = row.BulletDelay;
  p.hurtDelay = row.HurtDelay;
  p.bulletTarget = row.BulletTarget;
  p.targetOffset = engine::Vec2(row.BulletTargetOffset.x, row.BulletTargetOffset.y);
  p.randomOffset = engine::Vec2(row.BulletTargetRandomOffset.x, row.BulletTargetRandomOffset.y);
  p.meleeEffectDelay = row.MeleeEffectAnimationPlayDelay;
  p.effectAnimations = row.EffectAnimation;
  return p;
}

const ComAttack::Param* ComAttack::GetParam(const std::string& level) const {
  auto it = params.find(level);
  // The pointer leads into the map itself: it stays valid until that entry is erased, and setting
  // the level again overwrites what it shows.
  return it == params.end() ? nullptr : &it->second;
}

// Level 2 becomes "2", the same key text SetParam writes, so a key such as "02" would not match.
const ComAttack::Param* ComAttack::GetParam(int level) const { return GetParam(std::to_string(level)); }
