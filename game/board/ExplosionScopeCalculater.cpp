/*
 * Holds the last computed explosion result: each ComputeScope call overwrites it whole, and Clear
 * puts an empty result in its place.
 */
#include "board/ExplosionScopeCalculater.h"

#include "board/BoardModelLive.h"

void ExplosionScopeCalculater::ComputeScope(const engine::Vec2& cell) { result_ = BoardModelLive::ExplosionAt(cell); }

void ExplosionScopeCalculater::ComputeScope(const ExplosionGrid& grid, const engine::Vec2& cell) {
  result_ = ExplosionScope::Compute(grid, cell);
}

void ExplosionScopeCalculater::Clear() { result_ = ExplosionResult(); }
