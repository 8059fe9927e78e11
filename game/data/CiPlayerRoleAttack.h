#pragma once
// One attack kind of a role.
// Row of "config/player_role_attack.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/CiGeometry.h"

struct CiPlayerRoleAttack {
  // Kinds the attack code works with.
  enum Kind { KindRemoteCurve = 0, KindRemoteStraightLine = 1, KindMelee = 2, KindUnknown = -1 };
  static int KindOf(const std::string& attackType) {
    if (attackType == "Melee") return KindMelee;
    if (attackType == "RemoteCurve") return KindRemoteCurve;
    if (attackType == "RemoteStraightLine") return KindRemoteStraightLine;
    return KindUnknown;
  }
  int GetKind() const { return KindOf(AttackType); }

  std::string Id;
  std::string AttackType;  // "Melee", "RemoteCurve" or "RemoteStraightLine"
  std::string BulletId;
  CiPoint BulletLaunchPoint;
  float BulletDelay = 0;
  float HurtDelay = 0;
  int BulletTarget = 0;
  CiPoint BulletTargetOffset;
  CiPoint BulletTargetRandomOffset;
  float MeleeEffectAnimationPlayDelay = 0;
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> EffectAnimation;
};
