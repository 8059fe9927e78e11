#pragma once
// Eruptors: every few rounds each working eruptor throws new entities onto
// coloured pieces, which they replace. Start calls the callback (data null)
// exactly once, when the last thrown entity has landed (at once when none
// is thrown).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

class Entity;

class CtrlErupt {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  CtrlErupt();
  ~CtrlErupt();
  void SetCallback(Callback callback);
  void Start();

  // The candidates in the order an eruptor standing in `cell` takes them,
  // the next target last. Shuffled with the game's generator, then by
  // decreasing distance, so the nearest are taken first; "OutsideIn" takes
  // the farthest first; "ScopeRect1" keeps only the 8 neighbours. Equally
  // distant candidates go in cell order, except in "Random", where they
  // keep the shuffled order.
  static void Order(std::vector<Entity*>& candidates, const engine::Vec2& cell, const std::string& mode);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
