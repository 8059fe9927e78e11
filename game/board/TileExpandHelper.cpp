/*
 * Builds neighbour lists by adding fixed steps to a cell, in the same order for the array and the
 * vector forms.
 */
#include "board/TileExpandHelper.h"

namespace {
// Index i of both tables makes one step: i = 4 is (1, -1), top right, as rows grow downward. The
// side steps must stay in the first four places, because the 4-direction loops read just that
// prefix.
constexpr float kDx[8] = {0.f, 1.f, 0.f, -1.f, 1.f, 1.f, -1.f, -1.f};
constexpr float kDy[8] = {-1.f, 0.f, 1.f, 0.f, -1.f, 1.f, 1.f, -1.f};
}  // namespace

void TileExpandHelper::Expand4Direction(const engine::Vec2& cell, engine::Vec2 (&out)[4]) {
  for (int i = 0; i < 4; ++i) out[i] = engine::Vec2(cell.x + kDx[i], cell.y + kDy[i]);
}

void TileExpandHelper::Expand4Direction(const engine::Vec2& cell, std::vector<engine::Vec2>& out) {
  // A vector reused from cell to cell would otherwise keep the previous neighbours.
  out.clear();
  for (int i = 0; i < 4; ++i) out.emplace_back(cell.x + kDx[i], cell.y + kDy[i]);
}

void TileExpandHelper::Expand8Direction(const engine::Vec2& cell, engine::Vec2 (&out)[8]) {
  for (int i = 0; i < 8; ++i) out[i] = engine::Vec2(cell.x + kDx[i], cell.y + kDy[i]);
}

void TileExpandHelper::Expand8Direction(const engine::Vec2& cell, std::vector<engine::Vec2>& out) {
  out.clear();
  for (int i = 0; i < 8; ++i) out.emplace_back(cell.x + kDx[i], cell.y + kDy[i]);
}
