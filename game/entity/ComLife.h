#pragma once
// Hit points and death. The dying callback may veto a death by setting the
// bool it is handed to false; a later OnDying asks again.
#include <functional>

#include "entity/Entity.h"

class ComLife : public Component {
 public:
  // (sender, data): dying gets a bool* (may die), hit points an int[2]
  // (current, maximum).
  using Callback = std::function<void(void* sender, void* data)>;

  void SetHp(int hp);
  void SetHpMax(int max);
  int GetHp() const { return hp_; }
  int GetHpMax() const { return hpMax_; }
  void TakeDamage(int damage);
  void PlayHurtEffect();
  virtual void OnDying();
  // Back to a fresh entity's hit points (those of the first SetHp).
  void Restore();
  // A death that passed its veto and has not finished (removal pending).
  bool IsDying() const { return dying_; }

  Callback dyingCallback;
  Callback hpCallback;
  bool hurtByImpact = false;
  bool hurtByExplosion = false;

 private:
  void NotifyHp();
  int hp_ = 1;
  int hpMax_ = 100;
  int hpFresh_ = 1;
  bool hpFreshSet_ = false;
  bool dying_ = false;
};
