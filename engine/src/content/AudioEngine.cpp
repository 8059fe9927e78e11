/*
 * Plays sounds by integer id on top of a replaceable output device, and supplies two devices that
 * make no sound themselves. One process-wide registry, guarded by a recursive mutex, holds the
 * device, the live sounds, the next id and the instance limit. A play request first drops sounds
 * the device reports finished, then checks the limit and the path, and only then reaches the
 * device. Later calls find the sound by its id. Replacing the device or ending the engine stops
 * every registered sound on the old device first.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

bool RecordingAudioDevice::preload(const std::string& fullPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({"preload", -1, fullPath, false, 1.f});
  return true;
}
// The id counts as playing from here until stop() or finish(), because no real audio exists to run
// out.
bool RecordingAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({"play", id, fullPath, loop, volume});
  sounding_[id] = true;
  return true;
}
void RecordingAudioDevice::stop(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({"stop", id, {}, false, 1.f});
  sounding_.erase(id);
}
// Only logged: a paused id stays in sounding_, so reap() does not mistake it for a finished sound.
void RecordingAudioDevice::pause(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({"pause", id, {}, false, 1.f});
}
void RecordingAudioDevice::resume(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({"resume", id, {}, false, 1.f});
}
bool RecordingAudioDevice::isPlaying(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sounding_.count(id) != 0;
}
// Simulates a sound running out. Unlike stop() it adds no entry to the log, and the engine notices
// at its next reap().
void RecordingAudioDevice::finish(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  sounding_.erase(id);
}
std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}
// Empties the log only; ids still sounding stay so.
void RecordingAudioDevice::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

// Only loops are remembered, so a one-shot counts as finished at once and the next reap() drops
// it. A loop lasts until stop().
bool SilentAudioDevice::play(int id, const std::string&, bool loop, float) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (loop) loops_[id] = true;
  return true;
}
void SilentAudioDevice::stop(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  loops_.erase(id);
}
bool SilentAudioDevice::isPlaying(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loops_.count(id) != 0;
}

namespace {
// A sound started and not yet reaped. Its file is the device's business: not
// copied here on every play.
struct Sound {
  bool paused = false;
};
struct AudioRegistry {
  std::recursive_mutex mutex;
  // Starting with a recording device means calls made before setDevice() still have a device to
  // reach.
  std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudioDevice>();
  std::map<int, Sound> sounds;
  int nextId = 0;
  int maxInstances = AudioEngine::kMaxInstances;
};
AudioRegistry& state() {
  static AudioRegistry s;
  return s;
}
// Sounds the device has finished are forgotten before any count or lookup.
void reap(AudioRegistry& s) {
  // erase() returns the following iterator, so removing an entry does not break the walk.
  for (auto it = s.sounds.begin(); it != s.sounds.end();)
    if (!s.device->isPlaying(it->first))
      it = s.sounds.erase(it);
    else
      ++it;
}
}  // namespace

// Running sounds are stopped on the old device before it is replaced, since their ids mean nothing
// to the new one. Null selects a fresh recording device.
void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  for (auto& [id, snd] : s.sounds) s.device->stop(id);
  s.sounds.clear();
  s.device = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
}

// The registry keeps ownership, so the pointer is good only until setDevice() or end() replaces
// the device.
AudioDevice* AudioEngine::getDevice() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return s.device.get();
}

// Null when the current device is of another type.
RecordingAudioDevice* AudioEngine::getRecordingDevice() { return dynamic_cast<RecordingAudioDevice*>(getDevice()); }

namespace {
// Past the instance limit and the file check: hands the sound to the device.
int start(AudioRegistry& s, const std::string& full, bool loop, float volume) {
  volume = std::clamp(volume, 0.f, 1.f);
  int id = s.nextId++;
  if (s.nextId < 0) s.nextId = 0;
  if (!s.device->play(id, full, loop, volume)) return AudioEngine::INVALID_AUDIO_ID;
  // Registered only after the device accepts, so a refused play takes no room under the limit,
  // though its id is used up.
  s.sounds[id] = Sound{false};
  return id;
}

// Reaping first matters: finished sounds would otherwise fill the limit. With a limit of 2, two
// entries and one of them finished, the count drops to 1 and the play goes ahead.
bool roomFor(AudioRegistry& s, const std::string& file) {
  reap(s);
  if (static_cast<int>(s.sounds.size()) < s.maxInstances) return true;
  logError("audio", "too many sounds at once; not playing " + file);
  return false;
}
}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Checked before the name is resolved, so a refused play costs no file lookup.
  if (!roomFor(s, file)) return INVALID_AUDIO_ID;
  std::string full = FileUtils::getInstance()->fullPathForFilename(file);
  if (full.empty()) {
    logError("audio", "missing sound file " + file);
    return INVALID_AUDIO_ID;
  }
  return start(s, full, loop, volume);
}

int AudioEngine::play2dResolved(const std::string& fullPath, bool loop, float volume) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (!roomFor(s, fullPath)) return INVALID_AUDIO_ID;
  if (fullPath.empty()) {
    logError("audio", "missing sound file " + fullPath);
    return INVALID_AUDIO_ID;
  }
  return start(s, fullPath, loop, volume);
}

void AudioEngine::stop(int id) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // An id not in the registry never reaches the device.
  if (s.sounds.erase(id)) s.device->stop(id);
}

void AudioEngine::stopAll() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  for (auto& [id, snd] : s.sounds) s.device->stop(id);
  s.sounds.clear();
}

void AudioEngine::pause(int id) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  auto it = s.sounds.find(id);
  // Unknown ids and repeated pauses are ignored, so the device gets one pause per change of state.
  if (it == s.sounds.end() || it->second.paused) return;
  it->second.paused = true;
  s.device->pause(id);
}

void AudioEngine::resume(int id) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  auto it = s.sounds.find(id);
  if (it == s.sounds.end() || !it->second.paused) return;
  it->second.paused = false;
  s.device->resume(id);
}

void AudioEngine::pauseAll() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // pause() locks again on the same thread, which the recursive mutex allows. It changes entries
  // but removes none, so the loop stays valid.
  for (auto& [id, snd] : s.sounds) pause(id);
}

void AudioEngine::resumeAll() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  for (auto& [id, snd] : s.sounds) resume(id);
}

AudioEngine::AudioState AudioEngine::getState(int id) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  reap(s);
  auto it = s.sounds.find(id);
  // A sound that has ended and an id never issued give the same answer.
  if (it == s.sounds.end()) return AudioState::ERROR;
  return it->second.paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool AudioEngine::preload(const std::string& file, std::function<void(bool)> callback) {
  auto& s = state();
  bool ok;
  {
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    ok = !full.empty() && s.device->preload(full);
  }
  if (!ok) logError("audio", "cannot preload " + file);
  // Called before returning, on the calling thread, and after this function has released its lock,
  // so the callback does not run under it.
  if (callback) callback(ok);
  return ok;
}

void AudioEngine::setMaxAudioInstance(int count) {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Kept at 1 or more: 0 becomes 1. Lowering the limit stops nothing; new plays are refused until
  // enough sounds have ended.
  s.maxInstances = std::clamp(count, 1, kMaxInstances);
}

int AudioEngine::getMaxAudioInstance() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return s.maxInstances;
}

int AudioEngine::getPlayingAudioCount() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  reap(s);
  return static_cast<int>(s.sounds.size());
}

void AudioEngine::end() {
  auto& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Must come before the device is replaced, so that the stops reach the device that is playing.
  stopAll();
  s.device = std::make_unique<RecordingAudioDevice>();
  s.nextId = 0;
  s.maxInstances = kMaxInstances;
}

}  // namespace engine
