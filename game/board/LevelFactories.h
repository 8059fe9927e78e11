#pragma once
// The factories the level builders call, behind one seam: by default the
// game's entity, decoration and role factories; tests and tools put simple
// builders in their place. A builder returns a new autoreleased entity or
// null.
#include <functional>
#include <string>

class Entity;

class LevelFactories {
 public:
  using Creator = std::function<Entity*(const std::string& id)>;

  // Board entities (cushions, borders) by Entity id.
  static Entity* CreateEntity(const std::string& id);
  // Board decorations by Decoration id.
  static Entity* CreateDecoration(const std::string& id);
  // Null restores the game's factory.
  static void SetEntityCreator(Creator creator);
  static void SetDecorationCreator(Creator creator);
};
