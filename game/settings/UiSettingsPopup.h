#pragma once
// The popup base of the settings windows: closing can play its own sound
// (or none) and run work once the pop-down animation has ended.
#include <functional>
#include <string>

#include "app/UiBasePopup.h"
#include "data/LanguageSwitcher.h"

class UiSettingsPopup : public UiBasePopup {
 public:
  ~UiSettingsPopup() override;
  void Init() override;
  void Detach() override;

 protected:
  // Plays `sound` ("" for none), pops down, clears every click handler under
  // the root, detaches and deletes the window when registered; `after` runs
  // when the animation has removed the root. The caller must not touch the
  // window afterwards.
  void CloseThen(const std::string& sound, std::function<void()> after);
  // A localised text, its key when the workbook has none.
  static std::string Text(const std::string& key);

  LanguageSwitcher m_Switcher;
};
