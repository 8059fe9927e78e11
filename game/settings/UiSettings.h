#pragma once
// The settings window: the music and sound switches, and the doors to the
// feedback form, the rating prompt, the language window and the about page.
// The ad banner shows while it is open.
#include <memory>

#include "settings/UiSettingsPopup.h"

class UiSettings : public UiSettingsPopup {
 public:
  UiSettings();
  ~UiSettings() override;

  // Creates and shows the window (the world map's settings button); null
  // when its layout is missing.
  static UiSettings* Open();

  void Init() override;
  void Show() override;
  void Detach() override;
  // "ClosePage", pop-down, then the banner is hidden.
  void OnClickClose() override;

  void OnClickContactUs();
  void OnClickRate();
  void OnClickLanguage();
  void OnClickAbout();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};
