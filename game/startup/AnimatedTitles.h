#pragma once
// The first run's animated intro: two title cards ("Show", then "Show2"),
// each waiting for a tap behind a blinking hint, then the finish callback
// (the demo level).
//   state 0 made -> 1 "Show" playing -> 2 waiting -> 3 "Show2" playing
//   -> 4 waiting -> 5 finished. Taps count only in states 2 and 4.
#include <functional>

#include "data/LanguageSwitcher.h"
#include "engine/Node.h"

namespace engine {
class ActionTimeline;
}

class AnimatedTitles : public engine::Node {
 public:
  static constexpr const char* kLayoutFile = "studio/animations/cg/animated_titles/animated_titles.csb";
  static constexpr const char* kHintCsb = "studio/animations/cg/animated_titles/hint.csb";

  static AnimatedTitles* create();
  bool init() override;
  void onEnter() override;

  void Start();
  void Click();
  void SetFinishCallback(std::function<void()> callback) { m_Finish = std::move(callback); }
  int GetState() const { return m_State; }
  engine::Node* GetHint() const { return m_Hint; }

 private:
  engine::Node* m_Layout = nullptr;
  engine::ActionTimeline* m_Timeline = nullptr;
  engine::Node* m_Hint = nullptr;
  engine::ActionTimeline* m_HintTimeline = nullptr;
  LanguageSwitcher m_Switcher;
  int m_State = 0;
  std::function<void()> m_Finish;
};
