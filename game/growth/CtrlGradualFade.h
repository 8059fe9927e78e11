#pragma once
// The growth scene's backgrounds, one per colour page: whichever page is
// nearest the screen centre fades its background in over the previous one.
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine::ui {
class PageView;
}

class CtrlGradualFade {
 public:
  static constexpr const char* kScheduleKey = "updateFade";

  CtrlGradualFade() = default;
  ~CtrlGradualFade();
  CtrlGradualFade(const CtrlGradualFade&) = delete;
  CtrlGradualFade& operator=(const CtrlGradualFade&) = delete;

  // The backgrounds are the children of "Fade" in child order; checks every
  // frame on that node.
  bool Init(engine::Node* root);
  void SetPageView(engine::ui::PageView* pageView) { pageView_ = pageView; }
  void SetCurSelIdx(int index);
  void Switch(int index);
  void updateFade2(float dt);
  void OnPageTurn() {}

  // The page whose centre is nearest the screen centre (earlier wins ties,
  // distances compared in whole pixels); -1 without pages.
  int NearestPage() const;
  engine::Node* GetCurrent() const { return current_.get(); }
  engine::Node* GetPending() const { return pending_.get(); }
  engine::Node* GetBackground(int index) const;

 private:
  void AllToZero();

  engine::RefPtr<engine::Node> fade_;
  engine::ui::PageView* pageView_ = nullptr;
  std::vector<engine::RefPtr<engine::Node>> backgrounds_;
  engine::Vec2 centre_;
  engine::RefPtr<engine::Node> current_;
  engine::RefPtr<engine::Node> pending_;
};
