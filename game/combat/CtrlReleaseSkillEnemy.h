#pragma once
// The enemies' skill phase: the first living enemy of the current wave
// throws its skill entities every few phases onto random ordinary pieces.
// A thrown attachment wraps the piece; anything else replaces it. OnFinished
// (sender this, data null) is called exactly once per Start: when the last
// throw has landed, at once when nothing is thrown (a release count of 0
// included). A throw that cannot be made counts as landed.
#include <functional>
#include <memory>

#include "engine/Node.h"

class CtrlReleaseSkillEnemy : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  static CtrlReleaseSkillEnemy* create();
  bool init() override;
  ~CtrlReleaseSkillEnemy() override;

  void Start();
  // One skill phase of an enemy's round counter: true when it fires now
  // (then the counter restarts). An interval of 0 or 1 fires every phase.
  static bool Tick(int& counter, int interval);

  Callback OnFinished;
  // The node the skill entities fly in; null: the running scene.
  std::function<engine::Node*()> skyNode;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
