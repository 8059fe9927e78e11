#pragma once
// A window that opens and closes by playing its own layout's "Show" and
// "Close" clips.
#include <string>

#include "app/UiBaseWindow.h"
#include "engine/Timeline.h"

class UiBaseAnimatedShow : public UiBaseWindow {
 public:
  ~UiBaseAnimatedShow() override;
  void Show() override;
  // Once shown: plays "Close", which removes the root at its end (at once
  // when the layout has no such clip or no timeline).
  void OnClickClose() override;
  void Detach() override;

  engine::ActionTimeline* GetTimeline() const { return m_Timeline.get(); }

 protected:
  engine::RefPtr<engine::ActionTimeline> m_Timeline;
  std::string m_ShowClipName = "Show";
  std::string m_CloseClipName = "Close";
};
