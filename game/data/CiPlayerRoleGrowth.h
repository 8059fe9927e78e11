#pragma once
// One grade of a role (id = role id + "_" + grade).
// Row of "config/player_role_growth.csv"; members follow the file's columns, in order.
#include <string>
#include <vector>

struct CiPlayerRoleGrowth {
  std::string Id;
  int Grade = 0;
  std::string Skin;
  int Material1 = 0;
  int Material2 = 0;
  int AttackValue = 0;
  std::string IconId;
  std::string SkillIconId;
  int SkillNeed = 0;
  std::string SkillEntityId;
  std::vector<std::string> SkillFormNames;
  std::string SkillPromptIconId;
  int SkillAdditionalAttackValue = 0;
  std::string SkillDescription;
  std::string RoleDescription;
};
