#pragma once
// The bulletin shown once after the first load.
#include "app/UiBasePopup.h"

class UiBulletin2 : public UiBasePopup {
 public:
  UiBulletin2() { m_LayoutFile = "studio/common/ui/bulletin2/bulletin2.csb"; }
};
