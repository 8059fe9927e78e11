#pragma once
// Shakes a node around where it stood, harder towards the end; it stands
// there again when the shake stops.
#include "engine/Action.h"

class Shake : public engine::ActionInterval {
 public:
  static Shake* create(float duration, float strength);
  static Shake* createWithStrength(float duration, float strengthX, float strengthY);
  bool initWithDuration(float duration, float strengthX, float strengthY);

  void startWithTarget(engine::Node* target) override;
  void update(float t) override;
  void stop() override;
  Shake* clone() const override;

 private:
  float startX_ = 0.f, startY_ = 0.f;
  float strengthX_ = 0.f, strengthY_ = 0.f;
};
