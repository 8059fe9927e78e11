#pragma once
// The animated look of an entity, role, enemy or bullet.
// Row of "config/animation.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <vector>

struct CiAnimation {
  std::string Id;
  std::unordered_map<std::string, std::string> AnimationNameMapping;  // logical clip -> clip in the asset
  std::string ArmatureDataName;
  std::vector<std::string> SkeletonData;  // line 1 skeleton data file, line 2 its atlas
  std::string SpineMix;
  std::unordered_map<std::string, std::string> SpineSkins;  // logical skin -> skin
  std::string CsbFilePath;
  std::string Rotation;
  std::string Scale;
};
