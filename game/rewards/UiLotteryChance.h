#pragma once
// The lottery's chance display: a key with the number of chances held, or,
// with none left, the offer of three more for diamonds.
#include <functional>

namespace engine {
class Node;
}

class UiLotteryChance {
 public:
  static constexpr int kChancesPerPurchase = 3;
  static constexpr int kShakeTag = 1234;

  // `price`: diamonds for three chances (negative: none are sold).
  void Init(engine::Node* sceneRoot, int price);
  void RefreshUi();
  void RefreshUi_WithoutEffect();
  // True when chances were bought.
  bool OnClickAddLotteryChance();
  void Shake();
  // Called after a purchase (the scene shows or hides its exits).
  void SetOnChanged(std::function<void()> fn) { changed_ = std::move(fn); }
  engine::Node* GetRoot() const { return root_; }
  engine::Node* GetKey() const { return key_; }
  int GetPrice() const { return price_; }

 private:
  void Refresh(bool effect);

  engine::Node* root_ = nullptr;
  engine::Node* key_ = nullptr;
  engine::Node* keyEmpty_ = nullptr;
  engine::Node* count_ = nullptr;
  engine::Node* convert_ = nullptr;
  engine::Node* button_ = nullptr;
  int price_ = 0;
  std::function<void()> changed_;
};
