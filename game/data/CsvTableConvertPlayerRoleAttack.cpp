/*
 * Binds the columns of the player role attack table to the members of CiPlayerRoleAttack, for
 * Convert in the header to apply to the rows.
 */
#include "data/CsvTableConvertPlayerRoleAttack.h"

const CsvColumnTable<CiPlayerRoleAttack>& CsvTableConvertPlayerRoleAttack::Columns() {
  using C = CiPlayerRoleAttack;
  // Each text is paired with a member pointer, so a member can be renamed on the right without
  // touching the column name.
  static const CsvColumnTable<CiPlayerRoleAttack> columns{
      CsvBind("Id", &C::Id),
      CsvBind("AttackType", &C::AttackType),
      CsvBind("BulletId", &C::BulletId),
      CsvBind("BulletLaunchPoint", &C::BulletLaunchPoint),
      CsvBind("BulletDelay", &C::BulletDelay),
      CsvBind("HurtDelay", &C::HurtDelay),
      CsvBind("BulletTarget", &C::BulletTarget),
      CsvBind("BulletTargetOffset", &C::BulletTargetOffset),
      CsvBind("BulletTargetRandomOffset", &C::BulletTargetRandomOffset),
      CsvBind("MeleeEffectAnimationPlayDelay", &C::MeleeEffectAnimationPlayDelay),
      CsvBind("EffectAnimation", &C::EffectAnimation),
  };
  return columns;
}

QM_CONFIG_TABLE("config/player_role_attack.csv", CsvTableConvertPlayerRoleAttack, TablePlayerRoleAttack);
