#pragma once
// Playing a role's or enemy's logical clip and knowing when it ends: the
// clip's own length from its description, so a step never waits on a
// listener that a later clip could drop. Skeleton first, then armature.
#include <string>

class Entity;

class AttackClip {
 public:
  // Plays once (or looping); returns the clip's length in seconds, 0 when
  // it cannot be played.
  static float Play(Entity* entity, const std::string& clip, bool loop);
  static void Queue(Entity* entity, const std::string& clip, bool loop);
  // The length of the logical clip, 0 when unknown.
  static float Duration(Entity* entity, const std::string& clip);
};
