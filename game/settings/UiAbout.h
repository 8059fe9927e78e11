#pragma once
// The about page: texts in the current language, and a close button.
#include "settings/UiSettingsPopup.h"

class UiAbout : public UiSettingsPopup {
 public:
  UiAbout();
  ~UiAbout() override;
  static UiAbout* Open();
};
