#pragma once
// The music and sound switches of the settings window: two buttons per
// channel, the first shown while the channel is on. A switch flips the
// sound player's flag and saves it in the profile.
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Node;
}

class UiSettingsAudio {
 public:
  UiSettingsAudio();
  ~UiSettingsAudio();
  UiSettingsAudio(const UiSettingsAudio&) = delete;
  UiSettingsAudio& operator=(const UiSettingsAudio&) = delete;

  // Finds and binds "btnMusic", "btnMusicDisabled", "btnSound" and
  // "btnSoundDisabled" under `node`, then refreshes.
  void Init(engine::Node* node);
  // Lets go of the buttons (their handlers are cleared).
  void Clear();
  void Refresh();
  void OnClickMusic();
  void OnClickSound();

 private:
  engine::Node* m_Music = nullptr;
  engine::Node* m_MusicDisabled = nullptr;
  engine::Node* m_Sound = nullptr;
  engine::Node* m_SoundDisabled = nullptr;
  std::vector<engine::RefPtr<engine::Node>> m_Kept;
};
