#pragma once
// Sound through SDL2_mixer: one mixer channel per playing sound, each file
// decoded once and kept (the game's sounds are short WAVs; music loops too).
#include <map>
#include <memory>
#include <string>

#include "engine/AudioEngine.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  // Null (and the reason in `error`) when no audio output can be opened;
  // the caller installs a silent device then. The sound libraries' own
  // complaints while opening are kept off the terminal.
  static std::unique_ptr<SdlAudioDevice> create(std::string* error = nullptr);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool preload(const std::string& fullPath) override;
  bool play(int id, const std::string& fullPath, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  bool isPlaying(int id) const override;

 private:
  SdlAudioDevice() = default;
  struct Chunk;
  Chunk* load(const std::string& fullPath);
  int channelOf(int id) const;

  std::map<std::string, std::unique_ptr<Chunk>> chunks_;
  // Which sound id each mixer channel plays; a channel is reused once its
  // sound ends, so the id tells whether "our" sound is still the one there.
  std::map<int, int> channelOwner_;
  std::map<int, int> idChannel_;
  int channels_ = 0;
};

}  // namespace engine
