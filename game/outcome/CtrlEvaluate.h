#pragma once
// Praise for a large elimination: every configured item whose range holds
// the number of entities the last connection eliminated shows its clip at
// the HUD's evaluation point and plays its sound.
#include <string>
#include <vector>

#include "engine/Node.h"

class CtrlEvaluate : public engine::Node {
 public:
  static constexpr const char* kLayout = "studio/animations/game/evaluation/evaluation.csb";
  static constexpr int kZOrder = 99999;

  struct Item {
    int min = 0;
    int max = 0;
    std::string animationName;
    std::string soundEffect;
  };

  static CtrlEvaluate* create();
  bool init() override;

  void SetEliminatedTotal(int total) { total_ = total; }
  int GetEliminatedTotal() const { return total_; }
  void Evaluate();

  // Items from a property-group text: one group per item with "Min",
  // "Max", "AnimationName" and "SoundEffect".
  static std::vector<Item> Parse(const std::string& text);
  // Every item with min <= total <= max, in configuration order.
  static std::vector<const Item*> Match(const std::vector<Item>& items, int total);
  const std::vector<Item>& GetItems() const { return items_; }
  void SetItems(std::vector<Item> items) { items_ = std::move(items); }

 private:
  int total_ = 0;
  std::vector<Item> items_;
};
