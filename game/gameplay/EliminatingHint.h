#pragma once
// Shows the player, every few seconds while the board waits for input, a
// chain of pieces that could be connected: the "Hint" clip runs on each
// piece of the chain in turn. Stopped as soon as the board is touched.
#include "engine/Node.h"

class EliminatingHint : public engine::Node {
 public:
  static constexpr int kHintActionTag = 1234;

  static EliminatingHint* create();
  bool init() override;
  ~EliminatingHint() override;

  // (Re)starts the period: the first hint one interval from now.
  void Start();
  void Stop();
  bool IsRunning() const;
  void SetInterval(float seconds);
  void SetIntervalAnimation(float seconds);
  float GetInterval() const { return interval_; }
  float GetIntervalAnimation() const { return intervalAnimation_; }

  bool CanEliminate() const;
  // One hint now (a new search each time); false when the board has no move.
  bool Hint();

 private:
  engine::Node* impl_ = nullptr;  // runs the hint sequence
  float interval_ = 3.0f;
  float intervalAnimation_ = 0.2f;
};
