/*
 * Looks up the sound for an event name and plays it, returning whether there was one.
 */
#include "entity/ComAudioEvent.h"

#include "entity/EntitySound.h"

bool ComAudioEvent::Play(const std::string& event) const {
  auto it = mapping.find(event);
  if (it == mapping.end() || it->second.empty()) return false;
  EntitySound::Play(it->second);
  return true;
}
