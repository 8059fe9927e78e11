/*
 * Sets up and tears down the language switcher around the popup base, and closes the window in two
 * stages: the window object goes at once, while its root node stays for the pop-down.
 */
#include "settings/UiSettingsPopup.h"

#include "services/UiLanguage.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"


UiSettingsPopup::~UiSettingsPopup() = default;

void UiSettingsPopup::Init() {
  UiLanguage::EnsureChosen();
  UiBasePopup::Init();
  m_Switcher.Clear();
  m_Switcher.AddByRoot(m_Root);
  m_Switcher.Refresh();
}

void UiSettingsPopup::Detach() {
  m_Switcher.Clear();
  UiBasePopup::Detach();
}

void UiSettingsPopup::CloseThen(const std::string& sound, std::function<void()> after) {
  if (!sound.empty()) Singleton<Audio>::GetInstance()->Play(sound);
  if (engine::Node* root = m_Root) {
    // Captures the root by value and not the window, which may be deleted below before the
    // animation ends.
    Popdown(root, root, [root, after = std::move(after)] {
      root->removeFromParent();
      if (after) after();
    });
    auto clear = [](engine::Node* n) {
      if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) w->addClickEventListener(nullptr);
    };
    // Taps during the pop-down would otherwise call handlers bound to a window that is already
    // gone.
    clear(root);
    root->enumerateDescendants([&](engine::Node* n) {
      clear(n);
      return false;
    });
  } else if (after) {
    after();
  }
  Detach();
  UnregisterAndDelete();
}

std::string UiSettingsPopup::Text(const std::string& key) {
  return Singleton<Multilanguage>::GetInstance()->GetString(key, key);
}
