#pragma once
// Reaction to an elimination next door: eruptors recharge; pieces hurt by
// impact lose a hit point and may die (a container first gives back what it
// holds).
#include <functional>
#include <memory>

#include "entity/Entity.h"

class ComImpact : public Component {
 public:
  using Callback = std::function<void(void* sender, void* data)>;

  ComImpact();
  ~ComImpact() override;
  void OnAttached(Entity* owner) override;
  void SetCanDie(bool canDie);
  bool GetCanDie() const;
  void OnImpacted();

  Callback impactedCallback;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
