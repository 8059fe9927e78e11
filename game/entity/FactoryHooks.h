#pragma once
// Where the factories' entities report to the level tracker: dying board
// entities and enemies, and impacted board entities. The tracker sets these
// when a level starts; the factories' callbacks look them up at call time,
// so pooled entities built earlier reach the tracker of the current level.
// (sender, data) as the life and impact components pass them.
#include <functional>

class FactoryHooks {
 public:
  using Callback = std::function<void(void* sender, void* data)>;

  static Callback& EntityDying() { return Slots().entityDying; }
  static Callback& EntityImpacted() { return Slots().entityImpacted; }
  static Callback& EnemyDying() { return Slots().enemyDying; }
  static void Clear() { Slots() = {}; }

  // The callbacks the factories install.
  static Callback ForwardEntityDying() {
    return [](void* s, void* d) { Call(EntityDying(), s, d); };
  }
  static Callback ForwardEntityImpacted() {
    return [](void* s, void* d) { Call(EntityImpacted(), s, d); };
  }
  static Callback ForwardEnemyDying() {
    return [](void* s, void* d) { Call(EnemyDying(), s, d); };
  }

 private:
  struct Hooks {
    Callback entityDying, entityImpacted, enemyDying;
  };
  static Hooks& Slots() {
    static Hooks hooks;
    return hooks;
  }
  static void Call(const Callback& hook, void* s, void* d) {
    if (hook) hook(s, d);
  }
};
