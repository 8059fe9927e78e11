#pragma once
// Plugs the factories into the entity and role caches, with the resets of
// the combat components a pooled entity or cached role needs when it is
// handed out again. Called once at start-up (and by tests).
class FactoryRegistration {
 public:
  static void Install();
};
