#pragma once
// What a connection will do to the enemy: the prediction while the finger
// is down, and the outcome the elimination and the roles' attack then play.
#include <map>
#include <string>
#include <vector>

class Entity;

struct PlayerRoleItem {
  int attackValue = 0;
  // The generic clip of each attack step -> the clip this attack plays.
  std::map<std::string, std::string> clipNames;
  int attackLevel = 1;  // 1 normal, 2 strong

  // The clip to play for a generic name (the name itself when unmapped).
  std::string Clip(const std::string& generic) const {
    auto it = clipNames.find(generic);
    return it == clipNames.end() ? generic : it->second;
  }
};

struct AttackIndicationRet {
  int totalAttack = 0;
  // Damage no role is credited with: it flies with the uncollected pieces.
  int unassignedAttack = 0;
  std::map<Entity*, Entity*> collectorOfPiece;  // piece -> role
  Entity* target = nullptr;
  std::map<Entity*, int> uncollectedPiece;      // coloured pieces no role collects -> 1
  std::map<Entity*, PlayerRoleItem> roleResults;
  // The collecting roles in the order they first appear in the connection.
  std::vector<Entity*> roleOrder;

  void Clear() { *this = AttackIndicationRet(); }
  const PlayerRoleItem* FindRole(Entity* role) const {
    auto it = roleResults.find(role);
    return it == roleResults.end() ? nullptr : &it->second;
  }
};
