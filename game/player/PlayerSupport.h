#pragma once
// What the player data needs from the rest of the game, in one place: the
// data container, the engine's persistent settings and the General settings
// that seed a new profile.
#include <cstdint>
#include <string>
#include <unordered_map>

struct PlayerStartValues {
  int Gold = 0;
  int Diamond = 0;
  int EnergyCurrent = 0;
  int EnergyMax = 0;
  int GrowthMaterial1 = 0;
  int GrowthMaterial2 = 0;
  std::unordered_map<std::string, std::string> OwnedPlayerRoles;  // role id -> grade
  int ActionPointsRecoverySeconds = 0;
  int SlotMachineTimeRecoverySeconds = 0;
  bool ActionPointsLimit = true;
};

class PlayerSupport {
 public:
  // The payload of a data container (cipher "Tanbrook算法1" with key), or the
  // bytes unchanged when they are not a container.
  static std::string OpenContainer(const std::string& bytes, const std::string& key);
  // The container form of a payload (tests and the content tool).
  static std::string SealContainer(const std::string& payload, const std::string& key);

  // A value left in the engine's persistent settings for the host.
  static void StoreSetting(const std::string& key, int64_t value);
  static int64_t ReadSetting(const std::string& key, int64_t fallback);

  // The General settings as loaded.
  static PlayerStartValues General();
};
