#pragma once
// Sound playback through a replaceable device. The default device records
// the calls (headless runs and tests); the SDL backend installs a real one.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Loads a file ahead of play; false when it cannot be read.
  virtual bool preload(const std::string& fullPath) = 0;
  virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
  virtual void stop(int id) = 0;
  virtual void pause(int id) = 0;
  virtual void resume(int id) = 0;
  // Whether a started sound is still sounding (a one-shot ends by itself).
  virtual bool isPlaying(int id) const = 0;
};

// Keeps a log of every call; sounds play until stopped unless finish() is
// called, so a test decides when a one-shot ends.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Call {
    std::string op;  // "preload", "play", "stop", "pause", "resume"
    int id = -1;
    std::string file;
    bool loop = false;
    float volume = 1.f;
  };
  bool preload(const std::string& fullPath) override;
  bool play(int id, const std::string& fullPath, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  bool isPlaying(int id) const override;

  void finish(int id);  // the sound came to its end
  std::vector<Call> calls() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::map<int, bool> sounding_;
};

// For runs nobody listens to (the headless runner): keeps no log, and a
// one-shot ends as soon as it starts, so sounds never pile up to the limit.
class SilentAudioDevice : public AudioDevice {
 public:
  bool preload(const std::string&) override { return true; }
  bool play(int id, const std::string&, bool loop, float) override;
  void stop(int id) override;
  void pause(int) override {}
  void resume(int) override {}
  bool isPlaying(int id) const override;

 private:
  mutable std::mutex mutex_;
  std::map<int, bool> loops_;
};

class AudioEngine {
 public:
  enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };
  static constexpr int INVALID_AUDIO_ID = -1;
  static constexpr int kMaxInstances = 64;

  // Takes ownership; null restores a fresh recording device.
  static void setDevice(std::unique_ptr<AudioDevice> device);
  static AudioDevice* getDevice();
  // The recording device when it is the one installed, else null.
  static RecordingAudioDevice* getRecordingDevice();

  // Returns the sound's id, or INVALID_AUDIO_ID when the file is missing,
  // the device refuses it or the limit of simultaneous sounds is reached.
  static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
  // The same for a path FileUtils::fullPathForFilename has already resolved
  // under the current search paths: a player that plays the same few files
  // over and over resolves each once.
  static int play2dResolved(const std::string& fullPath, bool loop = false, float volume = 1.0f);
  static void stop(int id);
  static void stopAll();
  static void pause(int id);
  static void resume(int id);
  static void pauseAll();
  static void resumeAll();
  static AudioState getState(int id);
  static bool preload(const std::string& file, std::function<void(bool)> callback = {});
  static void setMaxAudioInstance(int count);  // 1..kMaxInstances
  static int getMaxAudioInstance();
  static int getPlayingAudioCount();
  // Forgets every sound and restores defaults (tests).
  static void end();
};

}  // namespace engine
