#pragma once
// Builds the battle stage from a level's stage map: the tile map and its
// parallax layers, the actors' node, the roles' stand points, the roles of
// the profile, the enemy waves, decorative animations and the dimming mask.
// Used once per level while the level scene loads.
#include <memory>
#include <string>
#include <unordered_map>

class Entity;
class LyrStage;
struct CiLevel;

class ConfiguratorStage {
 public:
  using Properties = std::unordered_map<std::string, std::string>;
  static constexpr float kWaveReach = 64.f;  // enemies closer than this to a wave member join it

  ConfiguratorStage();
  ~ConfiguratorStage();
  ConfiguratorStage(const ConfiguratorStage&) = delete;
  ConfiguratorStage& operator=(const ConfiguratorStage&) = delete;

  void SetLayerRole(LyrStage* stage);
  // False when there is no stage layer or the stage map cannot be loaded.
  bool Configure(const CiLevel* level);

  // An enemy's stage properties (a missing key reads as empty, numbers as
  // decimal integers, empty as 0).
  static void SetProperties(Entity* enemy, const Properties& properties);
  // The parallax ratio of a tile layer from its name and "Info" (the
  // running ratios step by 0.2 for each unnumbered background / foreground).
  static float LayerRatio(const std::string& name, const std::string* info, float& background, float& foreground);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
