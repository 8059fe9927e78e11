#pragma once
// Our armature and skeleton description files as plain data (formats in
// docs/formats.md). Durations come from the files so that timing is exact.
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnimFrameEvent {
  int frame = 0;  // armature: frame at 60 fps
  std::string name;
};

struct MovementData {
  std::string name;
  int duration = 0;        // frames at 60 fps
  bool loop = false;       // authored loop flag
  int durationTo = 0;      // default blend time in frames
  std::vector<std::string> frames;  // pictures shown in turn over the duration; empty: the armature's picture
  std::vector<AnimFrameEvent> events;  // ascending frame
};

struct ArmatureData {
  std::string name;
  float width = 0.f, height = 0.f;
  float anchorX = 0.5f, anchorY = 0.5f;
  std::string image;  // resolved against the description file; may be ""
  std::vector<MovementData> movements;  // file order
  const MovementData* getMovement(const std::string& name) const;
};

// A file may describe several armatures.
bool parseArmatureFile(const std::string& xml, const std::string& baseDir, std::vector<ArmatureData>& out,
                       std::string& error);

struct SkeletonEventData {
  float time = 0.f;  // seconds
  std::string name;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0.f;  // seconds
  std::vector<SkeletonEventData> events;  // ascending time
};

struct SkeletonSkinData {
  std::string name;
  std::string image;  // "" keeps the skeleton's picture
};

struct SkeletonData {
  float width = 0.f, height = 0.f;
  float anchorX = 0.5f, anchorY = 0.f;
  std::string image;
  std::vector<SkeletonSkinData> skins;
  std::vector<SkeletonAnimationData> animations;
  const SkeletonAnimationData* findAnimation(const std::string& name) const;
  const SkeletonSkinData* findSkin(const std::string& name) const;
};

bool parseSkeletonFile(const std::string& xml, const std::string& baseDir, SkeletonData& out, std::string& error);

// The description a game path names: the path itself when it ends with
// suffix (".armature.xml", ".skeleton.xml"), else "<stem><suffix>" beside it.
std::string descriptionPathFor(const std::string& path, const std::string& suffix);

}  // namespace engine
