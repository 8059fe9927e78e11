#pragma once
// The player's avatar on the map: it rests on the current level's node and,
// after a win, takes off, hops along to the next node and lands.
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Timeline.h"

class UiLevelNode;

class PlayerMapAvatar {
 public:
  static constexpr const char* kLayoutFile = "studio/animations/world_map/avatar/avatar.csb";
  static constexpr int kHopTag = 1111;

  // Where the avatar goes when the map is entered: shown on `showAt`, then
  // hopping to `moveTo` when that is not empty.
  struct EntryPlan {
    std::string showAt;
    std::string moveTo;
  };
  static EntryPlan PlanEntry(const std::string& levelBefore, const std::string& current);
  // After the hop: the level-start window of the new level opens when the
  // lottery was left with "Next", except on "7" (its lesson comes first).
  static bool OpensStartAfterHop(const std::string& lotteryExit, const std::string& current);

  explicit PlayerMapAvatar(UiLevelNode* nodes = nullptr) : m_Nodes(nodes) {}
  ~PlayerMapAvatar();
  void SetLevelNodes(UiLevelNode* nodes) { m_Nodes = nodes; }
  void Init();
  void ShowAt(const std::string& levelId);
  void MoveTo(const std::string& levelId, float delay);
  void DoMoveTo(const std::string& levelId);
  void OnFinishMove();
  void Detach();

  std::function<void()> m_FinishedCallback;
  engine::Node* GetNode() const { return m_Avatar.get(); }
  bool IsMoving() const { return m_Moving; }

 private:
  engine::Node* LevelNode(const std::string& levelId) const;

  UiLevelNode* m_Nodes = nullptr;
  engine::RefPtr<engine::Node> m_Avatar;
  engine::RefPtr<engine::ActionTimeline> m_Timeline;
  bool m_Moving = false;
};
