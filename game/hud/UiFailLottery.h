#pragma once
// The fail window's one-box lottery: three boxes drawn from the level's
// fail slots ("10", "11", "12"), one chance. Each box shows the prize it
// gives; a role cannot be shown here, so a role slot offers its currency
// substitute instead.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "rewards/LotteryCalc.h"
#include "rewards/LotteryRetItem.h"

namespace engine {
class Armature;
class Node;
}
class ObtainItem;
class RewardHeader;

class UiFailLottery {
 public:
  static constexpr const char* kBoxes[3] = {"10", "11", "12"};

  void Init(engine::Node* root, std::function<void()> finished, RewardHeader* header, ObtainItem* obtain);
  void GenerateRet();
  bool HasLottery() const { return hasLottery_; }
  void OnClicked(const std::string& box);
  // What the box gives.
  const LotteryRetItem& GetPrize(const std::string& box) const;
  bool IsOpened(const std::string& box) const { return opened_.count(box) != 0; }
  int GetChances() const { return chances_; }
  LotteryCalc& GetCalc() { return calc_; }
  engine::Node* GetLottery() const { return lottery_; }

 private:
  struct Box {
    engine::Node* node = nullptr;
    engine::Node* txt = nullptr;
    engine::Node* location = nullptr;
    engine::Armature* armature = nullptr;
  };
  engine::Node* lottery_ = nullptr;
  std::map<std::string, Box> boxes_;
  std::map<std::string, LotteryRetItem> prizes_;
  std::set<std::string> opened_;
  LotteryCalc calc_;
  int chances_ = 1;
  bool hasLottery_ = false;
  std::function<void()> finished_;
  RewardHeader* header_ = nullptr;
  ObtainItem* obtain_ = nullptr;
};
