#include "board/LevelFactories.h"

#include "entity/Entity.h"

#if __has_include("entity/EntityFactory.h") && __has_include("entity/DecorationFactory.h")
#include "entity/DecorationFactory.h"
#include "entity/EntityFactory.h"
#define QM_LEVEL_GAME_FACTORIES 1
#else
#define QM_LEVEL_GAME_FACTORIES 0
#endif

namespace {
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
#if QM_LEVEL_GAME_FACTORIES
  return EntityFactory::Create(id);
#else
  return nullptr;
#endif
}

Entity* LevelFactories::CreateDecoration(const std::string& id) {
  if (DecorationCreator()) return DecorationCreator()(id);
#if QM_LEVEL_GAME_FACTORIES
  return DecorationFactory::Create(id);
#else
  return nullptr;
#endif
}

void LevelFactories::SetEntityCreator(Creator creator) { EntityCreator() = std::move(creator); }
void LevelFactories::SetDecorationCreator(Creator creator) { DecorationCreator() = std::move(creator); }
bool LevelFactories::HasGameFactories() { return QM_LEVEL_GAME_FACTORIES != 0; }
