#include "board/ExplosionScopeCalculater.h"

void ExplosionScopeCalculater::ComputeScope(const engine::Vec2& cell) { result_ = ExplosionScope::ComputeOnBoard(cell); }

void ExplosionScopeCalculater::ComputeScope(const ExplosionGrid& grid, const engine::Vec2& cell) {
  result_ = ExplosionScope::Compute(grid, cell);
}

void ExplosionScopeCalculater::Clear() { result_ = ExplosionResult(); }
