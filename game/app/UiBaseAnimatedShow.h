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
  // Only once shown: plays "Close", which removes the root at its end.
  void OnClickClose() override;
  void Detach() override;

  engine::ActionTimeline* GetTimeline() const { return m_Timeline.get(); }

 protected:
  engine::RefPtr<engine::ActionTimeline> m_Timeline;
  std::string m_ShowClipName = "Show";
  std::string m_CloseClipName = "Close";
};
