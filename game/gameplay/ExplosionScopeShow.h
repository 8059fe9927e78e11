#pragma once
// Highlights the cells an explosion would reach with their indicators (the
// board configurator makes one, hidden, for every cell of the rows that can
// explode).
#include <vector>

#include "gameplay/GameplaySlots.h"

class ExplosionScopeShow : public ExplosionScopeDisplay {
 public:
  static constexpr int kFadeTag = 1234;
  void SetScope(const std::vector<engine::Vec2>& cells) override { cells_ = cells; }
  void Show() override;
  void Hide() override;
  const std::vector<engine::Vec2>& GetScope() const { return cells_; }

 private:
  std::vector<engine::Vec2> cells_;
};
