#pragma once
// How a player who plays for progress spends growth materials between
// levels: on the owned hero whose colour the next level needs most. The
// headless runner's --upgrade uses it; the rules are the upgrade rules.
#include <string>

struct CiLevel;

class UpgradeAdvisor {
 public:
  // The owned role of the colour the level asks for most: its targets of
  // that colour's pieces first, then how often the colour appears; ties go
  // to the lower grade, then the id. "" when no owned role has a colour the
  // level uses.
  static std::string MostUsefulRole(const CiLevel& level);
  // Raises the role grade by grade while the profile's materials pay for
  // it, each step saved as the upgrade button saves it. The grades gained.
  static int SpendOn(const std::string& roleId);
  // The owned roles' grades, by id: "Bat 1, Fox 1, Tiger 3" (the
  // "PlayerRole" prefix left out).
  static std::string GradesText();
};
