#pragma once
// Rolls a label's number to a new value over a time. The roller lives as a
// hidden child of the label and keeps the number the label shows, so a new
// roll starts from what is on screen; the label's text is never read back.
#include <functional>

#include "engine/Node.h"

class NumberRoll : public engine::Node {
 public:
  static constexpr int kTag = 875413248;

  // Shows the number at once (no roll) and remembers it.
  static void SetShown(engine::Node* label, long value);
  // The number last shown through a roller on this label; false when none.
  static bool GetShown(const engine::Node* label, long& value);
  // From the shown number (the target when none was shown yet) to the
  // target. A roll already running on the label stops where it stands.
  static NumberRoll* StartByDuration(engine::Node* label, long target, float duration, std::function<void()> finished);

  bool init() override;
  void onEnter() override;
  bool IsRolling() const { return m_Rolling; }

 private:
  static NumberRoll* HolderOf(engine::Node* label);
  void Step(float dt);
  void Show(long value);

  long m_Start = 0, m_Target = 0, m_Shown = 0;
  float m_Duration = 0.f, m_Elapsed = 0.f;
  bool m_Rolling = false;
  std::function<void()> m_Finished;
};
