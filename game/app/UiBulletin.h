#pragma once
// The older bulletin window; a plain popup.
#include "app/UiBasePopup.h"

class UiBulletin : public UiBasePopup {
 public:
  UiBulletin() { m_LayoutFile = "studio/common/ui/bulletin/bulletin.csb"; }
};
