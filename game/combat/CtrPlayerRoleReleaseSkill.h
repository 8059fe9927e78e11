#pragma once
// The roles' skill phase: every role whose charge has reached its need
// throws one skill entity per full need onto the board's top coloured row,
// where it replaces a piece; the charge keeps the remainder. OnFinished
// (sender this, data null) is called exactly once per Start: when the last
// throw has landed, at once when nothing is thrown. A throw that cannot be
// made counts as landed.
#include <functional>
#include <memory>

#include "engine/Node.h"

class Entity;

class CtrPlayerRoleReleaseSkill : public engine::Node {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  static CtrPlayerRoleReleaseSkill* create();
  bool init() override;
  ~CtrPlayerRoleReleaseSkill() override;

  void Start();
  // Throws a charge of `charge` makes with need `need`; charge keeps the
  // rest. A need of 0 or less throws nothing.
  static int TakeReleases(int& charge, int need);
  // The piece a role throw replaces: one at random in the first grid row
  // holding one of the five coloured pieces; null when there is none.
  static Entity* ChooseTarget();

  Callback OnFinished;
  // The node the skill entities fly in; null: the running scene.
  std::function<engine::Node*()> skyNode;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
