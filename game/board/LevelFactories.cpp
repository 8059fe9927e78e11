/*
 * Routes entity and decoration creation through two replaceable function objects. An empty one,
 * the initial state, falls through to the game's own factory; a set one takes over completely, and
 * its result is returned unchecked.
 */
#include "board/LevelFactories.h"

#include "entity/Entity.h"

#include "entity/DecorationFactory.h"
#include "entity/EntityFactory.h"

namespace {
// A function-local static is constructed on first use, so a creator can be set at any point of
// startup.
LevelFactories::Creator& EntityCreator() {
  static LevelFactories::Creator creator;
  return creator;
}
LevelFactories::Creator& DecorationCreator() {
  static LevelFactories::Creator creator;
  return creator;
}
}  // namespace

Entity* LevelFactories::CreateEntity(const std::string& id) {
  if (EntityCreator()) return EntityCreator()(id);
  return EntityFactory::Create(id);
}

Entity* LevelFactories::CreateDecoration(const std::string& id) {
  if (DecorationCreator()) return DecorationCreator()(id);
  return DecorationFactory::Create(id);
}

void LevelFactories::SetEntityCreator(Creator creator) { EntityCreator() = std::move(creator); }
void LevelFactories::SetDecorationCreator(Creator creator) { DecorationCreator() = std::move(creator); }
