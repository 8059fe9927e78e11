/*
 * Plays a sound named after the connection's length on each join or take-back; taking back the
 * only piece asks for "Connect0", while Clear is silent.
 */
#include "gameplay/CtrlConnectSound.h"

#include <string>

#include "entity/EntitySound.h"

namespace {
void PlayCount(size_t n) { EntitySound::Play("Connect" + std::to_string(n)); }
}  // namespace

void CtrlConnectSound::Push(Entity* entity) {
  entities_.push_back(entity);
  PlayCount(entities_.size());
}

void CtrlConnectSound::Pop() {
  if (entities_.empty()) return;
  entities_.pop_back();
  PlayCount(entities_.size());
}

void CtrlConnectSound::Clear() { entities_.clear(); }
