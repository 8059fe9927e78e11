/*
 * Plays effects and music by sound id out of one config map, with a hash index over the same items
 * for effects. SetConfig has to come first, since Preload and both play calls look ids up in what
 * it stored. Preload then rewrites the file names in place, which the index sees because it points
 * at the same items. Music is a single track, held as its id and engine handle, and the two
 * switches act on effects and music separately.
 */
#include "app/Audio.h"

#include <unordered_map>

#include "common/InformationBox.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

using engine::AudioEngine;

struct Audio::Impl {
  ProgressCallback progress;
  bool effectEnabled = true;
  bool bgEnabled = true;
  Config config;
  // Effects play many times a round: each id is found by hash and its file
  // resolved once per set of search paths, not looked up again every play.
  struct Effect {
    // Points into config, whose map nodes stay put while other entries come and go; replacing
    // config leaves it dangling until IndexEffects runs again.
    const AudioItem* item = nullptr;
    std::string full;  // empty until resolved
    // The search generation under which full was resolved; a different current value makes Play
    // resolve again.
    uint64_t generation = 0;
  };
  std::unordered_map<std::string, Effect> effects;

  void IndexEffects() {
    effects.clear();
    effects.reserve(config.size());
    for (const auto& [id, item] : config) effects[id].item = &item;
  }
  std::string bgId;
  int bgHandle = AudioEngine::INVALID_AUDIO_ID;

  void StartBackground(const AudioItem& item) {
    AudioEngine::stop(bgHandle);
    bgHandle = AudioEngine::play2d(item.FileName, item.Loop, 1.0f);
  }
};

Audio::Audio() : impl_(std::make_unique<Impl>()) { AudioEngine::setMaxAudioInstance(64); }
Audio::~Audio() = default;

Audio::Config Audio::ConfigFromTable(const TableAudio& table) {
  Config config;
  for (const auto& [id, row] : table) config[id] = AudioItem{row.FileName, row.IsLoop, row.IsBackground};
  return config;
}

void Audio::SetConfig(const Config& config) {
  impl_->config = config;
  impl_->IndexEffects();
}
const Audio::Config& Audio::GetConfig() const { return impl_->config; }
void Audio::SetProgressCallback(ProgressCallback callback) { impl_->progress = std::move(callback); }

void Audio::Preload() {
  int count = 0;
  for (auto& [id, item] : impl_->config) {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(item.FileName);
    if (full.empty()) InformationBox::Show("missing sound file " + item.FileName + " (sound " + id + ")");
    else item.FileName = full;
    AudioEngine::preload(item.FileName);
    // Drops any path resolved earlier, so the next Play resolves from the item's present name.
    impl_->effects[id].full.clear();
    ++count;
    // count is a local, so the pointer is good only during the callback.
    if (impl_->progress) impl_->progress(this, &count);
  }
}

void Audio::Play(const std::string& id) {
  auto it = impl_->effects.find(id);
  if (it == impl_->effects.end() || !impl_->effectEnabled) return;
  Impl::Effect& effect = it->second;
  const engine::FileUtils* files = engine::FileUtils::getInstance();
  const uint64_t generation = files->getSearchGeneration();
  if (effect.full.empty() || effect.generation != generation) {
    effect.full = files->fullPathForFilename(effect.item->FileName);
    effect.generation = generation;
    // Missing: the engine reports it, as on every play.
    if (effect.full.empty()) {
      AudioEngine::play2d(effect.item->FileName, effect.item->Loop, 1.0f);
      return;
    }
  }
  AudioEngine::play2dResolved(effect.full, effect.item->Loop, 1.0f);
}

void Audio::PlayBackground(const std::string& id, bool restart) {
  auto it = impl_->config.find(id);
  if (it == impl_->config.end()) return;
  if (impl_->bgEnabled) {
    // The id alone is not enough: a track that ended, or was stopped by the music switch, keeps
    // its id and handle here, so the engine's state decides.
    bool sameAndPlaying = id == impl_->bgId && impl_->bgHandle != AudioEngine::INVALID_AUDIO_ID &&
                          AudioEngine::getState(impl_->bgHandle) == AudioEngine::AudioState::PLAYING;
    // Without restart, music already playing for this id goes on.
    if (restart || !sameAndPlaying) impl_->StartBackground(it->second);
  }
  // Remembered also while music is off, so switching it on plays it.
  impl_->bgId = id;
}

void Audio::StopBackground() {
  // bgId is kept, so switching music on later starts the same track again.
  AudioEngine::stop(impl_->bgHandle);
  impl_->bgHandle = AudioEngine::INVALID_AUDIO_ID;
}

void Audio::SetBgEnabled(bool enabled) {
  impl_->bgEnabled = enabled;
  if (enabled) PlayBackground(impl_->bgId, false);
  else AudioEngine::stop(impl_->bgHandle);
}

bool Audio::GetBgEnabled() const { return impl_->bgEnabled; }
void Audio::SetEffectEnabled(bool enabled) { impl_->effectEnabled = enabled; }
bool Audio::GetEffectEnabled() const { return impl_->effectEnabled; }
const std::string& Audio::GetCurrentBackgroundId() const { return impl_->bgId; }
int Audio::GetCurrentBackgroundHandle() const { return impl_->bgHandle; }
