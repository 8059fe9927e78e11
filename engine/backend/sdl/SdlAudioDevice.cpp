/*
 * Plays sounds through SDL2_mixer on behalf of the audio engine. create opens the device, play
 * fetches the decoded file through load and starts it on a free mixer channel, and two maps tie
 * the caller's id to that channel in both directions. stop, pause, resume and isPlaying go through
 * channelOf, which turns an id back into a channel. An id whose channel has since gone to another
 * sound counts as not playing.
 */
#include "sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"
#include "sdl/QuietStderr.h"

namespace engine {

struct SdlAudioDevice::Chunk {
  Mix_Chunk* chunk = nullptr;
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::create(std::string* error) {
  // A machine without a sound card makes ALSA print a dozen lines of its
  // own; one line from the host says what happened instead.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("no audio output: ") + Mix_GetError();
    // Balances the SDL_InitSubSystem above, since no device exists yet whose destructor would do
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  // As many channels as the engine allows simultaneous sounds.
  device->channels_ = Mix_AllocateChannels(AudioEngine::kMaxInstances);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Order matters: channels stop before their chunks are freed, and the chunks go before the mixer
  // closes.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

SdlAudioDevice::Chunk* SdlAudioDevice::load(const std::string& fullPath) {
  auto it = chunks_.find(fullPath);
  // A failed load stays cached with a null chunk, so a bad file is read and logged once.
  if (it != chunks_.end()) return it->second->chunk ? it->second.get() : nullptr;
  auto c = std::make_unique<Chunk>();
  c->chunk = Mix_LoadWAV(fullPath.c_str());
  if (!c->chunk) logError("audio", "cannot load sound " + fullPath + ": " + Mix_GetError());
  Chunk* raw = c.get();
  chunks_[fullPath] = std::move(c);
  return raw->chunk ? raw : nullptr;
}

bool SdlAudioDevice::preload(const std::string& fullPath) { return load(fullPath) != nullptr; }

bool SdlAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
  Chunk* c = load(fullPath);
  if (!c) return false;
  int channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
  if (channel < 0) {
    logError("audio", std::string("no free channel for ") + fullPath);
    return false;
  }
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  auto old = channelOwner_.find(channel);
  // The mixer gave this channel out again, so its former sound has ended and the old id must no
  // longer lead here.
  if (old != channelOwner_.end()) idChannel_.erase(old->second);
  channelOwner_[channel] = id;
  idChannel_[id] = channel;
  return true;
}

int SdlAudioDevice::channelOf(int id) const {
  auto it = idChannel_.find(id);
  if (it == idChannel_.end()) return -1;
  auto owner = channelOwner_.find(it->second);
  return owner != channelOwner_.end() && owner->second == id ? it->second : -1;
}

void SdlAudioDevice::stop(int id) {
  int channel = channelOf(id);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelOwner_.erase(channel);
  idChannel_.erase(id);
}

void SdlAudioDevice::pause(int id) {
  int channel = channelOf(id);
  if (channel >= 0) Mix_Pause(channel);
}

void SdlAudioDevice::resume(int id) {
  int channel = channelOf(id);
  if (channel >= 0) Mix_Resume(channel);
}

bool SdlAudioDevice::isPlaying(int id) const {
  int channel = channelOf(id);
  // A paused channel counts as playing: its sound has not ended.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
