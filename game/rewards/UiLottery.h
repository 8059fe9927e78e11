#pragma once
// The lottery's board of nine boxes. A chance opens a box: the hammer flies
// to it, knocks, and the box gives its prize. Nine open boxes slide away
// and come back closed with a new draw.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Types.h"
#include "rewards/LotteryCalc.h"
#include "rewards/LotteryRetItem.h"

namespace engine {
class Armature;
class Node;
}
class ObtainItem;
class UiLotteryChance;

class UiLottery {
 public:
  static constexpr int kBoxes = 9;
  static constexpr float kSwitchDelay = 2.f;

  UiLottery();
  ~UiLottery();
  // `scene`: the node the board's flights and delays run on.
  void Init(engine::Node* sceneRoot, engine::Node* scene, UiLotteryChance* chance, ObtainItem* obtain,
            const std::string& lootId);
  void GenerateRet();
  void OnClicked(const std::string& box);
  void OnKeyArrived(engine::Node* hammer, const std::string& box);
  void Open(const std::string& box);
  void Switch();
  void StartScale();
  void RefreshUi();
  // After a chance was spent or bought.
  void SetCheckExit(std::function<void()> fn) { checkExit_ = std::move(fn); }

  bool IsOpened(const std::string& box) const { return opened_.count(box) != 0; }
  size_t OpenedCount() const { return opened_.size(); }
  bool IsSwitching() const { return switching_; }
  LotteryCalc& GetCalc() { return calc_; }
  engine::Node* GetBox(const std::string& box) const;
  std::string GetBoxText(const std::string& box) const;

 private:
  engine::Vec2 LocationWorld(const std::string& box) const;

  struct Box {
    engine::Node* node = nullptr;
    engine::Node* txt = nullptr;
    engine::Node* location = nullptr;
    engine::Armature* armature = nullptr;
  };
  engine::Node* panel_ = nullptr;
  engine::Node* scene_ = nullptr;
  engine::Vec2 panelStart_;
  std::map<std::string, Box> boxes_;
  std::set<std::string> opened_;
  // What each opened box gives (credited when it was tapped).
  std::map<std::string, LotteryRetItem> prizes_;
  bool switching_ = false;
  LotteryCalc calc_;
  UiLotteryChance* chance_ = nullptr;
  ObtainItem* obtain_ = nullptr;
  std::string lootId_;
  std::function<void()> checkExit_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
