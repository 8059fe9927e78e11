#pragma once
// The game's sound player: effects and background music by sound id, as the
// Audio table configures them, with the player's two switches.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/Singleton.h"
#include "data/TableAudio.h"

struct AudioItem {
  std::string FileName;
  bool Loop = false;
  bool Background = false;
};

class Audio {
 public:
  // (the player, pointer to the int count of files preloaded so far)
  using ProgressCallback = std::function<void(void*, void*)>;
  using Config = std::map<std::string, AudioItem>;

  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The configuration the Audio table describes.
  static Config ConfigFromTable(const TableAudio& table);
  void SetConfig(const Config& config);
  const Config& GetConfig() const;
  void SetProgressCallback(ProgressCallback callback);
  // Resolves every file to its full path and preloads it, in id order,
  // reporting the count after each. A file that cannot be found is reported
  // to InformationBox and keeps its name.
  void Preload();

  // Effects: once, with the item's loop flag, while effects are enabled.
  void Play(const std::string& id);
  // Music: see the rules in Audio.cpp. An unknown id changes nothing.
  void PlayBackground(const std::string& id, bool restart);
  void StopBackground();
  void SetBgEnabled(bool enabled);
  bool GetBgEnabled() const;
  void SetEffectEnabled(bool enabled);
  bool GetEffectEnabled() const;

  const std::string& GetCurrentBackgroundId() const;
  int GetCurrentBackgroundHandle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
