#pragma once
// The explosion reach of the connection's end, kept between the preview and
// the explosion: one per level, owned by the round controller and shared
// with the connection's preview and the win settlement. Recomputed for every
// change of the connection's last piece; the tree nodes live until the next
// ComputeScope.
#include <vector>

#include "board/ExplosionScope.h"

class ExplosionScopeCalculater {
 public:
  // The explosion of the piece in `cell` on the live board (nothing when it
  // is not a bomb).
  void ComputeScope(const engine::Vec2& cell);
  void ComputeScope(const ExplosionGrid& grid, const engine::Vec2& cell);
  void Clear();

  // The cells that explode (shown, predicted and hit), in explosion order.
  const std::vector<engine::Vec2>& GetScope() const { return result_.cells; }
  // Every cell the forms reached, in the order reached.
  const std::vector<engine::Vec2>& GetReach() const { return result_.reach; }
  // The trees' roots (into GetResult().nodes).
  const std::vector<int>& GetTrees() const { return result_.roots; }
  const ExplosionResult& GetResult() const { return result_; }

 private:
  ExplosionResult result_;
};
