#include "app/GameLoad.h"

namespace {
GameLoad::Loader& Current() {
  static GameLoad::Loader loader;
  return loader;
}
}  // namespace

void GameLoad::Set(Loader loader) { Current() = std::move(loader); }

bool GameLoad::Run(std::string& error) {
  if (!Current()) {
    error = "the game's start-up load is not plugged in";
    return false;
  }
  return Current()(error);
}
