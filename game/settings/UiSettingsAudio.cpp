/*
 * Keeps two pairs of on and off buttons in step with the sound player. Init finds and binds them;
 * a click flips the flag in Audio, copies it to UserData, saves and calls Refresh, which reads
 * Audio again instead of keeping a state here. Counted references in m_Kept let Clear reach the
 * bound buttons later.
 */
#include "settings/UiSettingsAudio.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"

UiSettingsAudio::UiSettingsAudio() = default;
UiSettingsAudio::~UiSettingsAudio() { Clear(); }

void UiSettingsAudio::Init(engine::Node* node) {
  Clear();
  if (!node) return;
  // The root itself may be the button, so its name is tried before its descendants. A node that is
  // no widget is still returned, and so shown or hidden, but gets no handler.
  auto bind = [&](const char* name, void (UiSettingsAudio::*handler)()) -> engine::Node* {
    engine::Node* n = node->getName() == name ? node : node->findChildByNameBreadthFirst(name);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) {
      w->addClickEventListener([this, handler](engine::Ref*) { (this->*handler)(); });
      m_Kept.emplace_back(n);
    }
    return n;
  };
  m_Music = bind("btnMusic", &UiSettingsAudio::OnClickMusic);
  // Both buttons of a pair share one handler: it flips the current flag, so it need not know which
  // was tapped.
  m_MusicDisabled = bind("btnMusicDisabled", &UiSettingsAudio::OnClickMusic);
  m_Sound = bind("btnSound", &UiSettingsAudio::OnClickSound);
  m_SoundDisabled = bind("btnSoundDisabled", &UiSettingsAudio::OnClickSound);
  Refresh();
}

void UiSettingsAudio::Clear() {
  // The handlers capture this object, so they must be gone before it is, even if the buttons live
  // on.
  for (auto& n : m_Kept)
    if (auto* w = dynamic_cast<engine::ui::Widget*>(n.get())) w->addClickEventListener(nullptr);
  m_Kept.clear();
  m_Music = m_MusicDisabled = m_Sound = m_SoundDisabled = nullptr;
}

void UiSettingsAudio::Refresh() {
  Audio* audio = Singleton<Audio>::GetInstance();
  bool music = audio->GetBgEnabled();
  bool sound = audio->GetEffectEnabled();
  if (m_Music) m_Music->setVisible(music);
  if (m_MusicDisabled) m_MusicDisabled->setVisible(!music);
  if (m_Sound) m_Sound->setVisible(sound);
  if (m_SoundDisabled) m_SoundDisabled->setVisible(!sound);
}

void UiSettingsAudio::OnClickMusic() {
  Audio* audio = Singleton<Audio>::GetInstance();
  bool on = !audio->GetBgEnabled();
  audio->SetBgEnabled(on);
  audio->Play("ClickButton");
  UserData* user = Singleton<UserData>::GetInstance();
  user->SetMusicEnabled(on);
  user->Save();
  Refresh();
}

void UiSettingsAudio::OnClickSound() {
  Audio* audio = Singleton<Audio>::GetInstance();
  bool on = !audio->GetEffectEnabled();
  audio->SetEffectEnabled(on);
  audio->Play("ClickButton");
  UserData* user = Singleton<UserData>::GetInstance();
  user->SetSoundEnabled(on);
  user->Save();
  Refresh();
}
