#pragma once
// The map's level nodes: every node under the map panel whose properties
// name a "LevelId". Their look follows the profile (passed, current, not yet
// reached), the current one carries the animated indicator, and a tap on an
// open node opens the level-start window (or the condition window in front
// of a gated level).
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Timeline.h"

class UiLevelStart;
class UiLevelEnterCondition;

class UiLevelNode {
 public:
  struct LevelInfo {
    std::string levelId;
    int order = 0;
    engine::RefPtr<engine::Node> node;
    engine::RefPtr<engine::Node> passed;
    engine::RefPtr<engine::Node> nonpassed;
    engine::RefPtr<engine::Node> current;
    engine::RefPtr<engine::Node> panel;  // the touch area
    engine::RefPtr<engine::Node> text;
  };

  static constexpr const char* kIndicatorFile =
      "studio/animations/world_map/current_level_indicator/current_level_indicator.csb";

  void SetWindows(UiLevelStart* start, UiLevelEnterCondition* condition) {
    m_Start = start;
    m_Condition = condition;
  }
  void Init(engine::Node* panel);
  void Refresh();
  // A tap at a world location; true when it opened a window.
  bool Click(const engine::Vec2& location);
  const LevelInfo* GetLevelInfo(const std::string& levelId) const;
  void InitLevelIndicator();
  const std::vector<LevelInfo>& GetLevelInfos() const { return m_Infos; }
  engine::Node* GetIndicator() const { return m_Indicator.get(); }
  // The indicator leaves with the map and comes back on entry.
  void DetachIndicator();

  // Rules, apart for tests and the content check.
  // Every level node below the panel, sorted; problems (an "Order" that is
  // not a whole number) go to `errors`.
  static std::vector<LevelInfo> Collect(engine::Node* panel, bool showTestLevels, std::vector<std::string>* errors);
  // By ascending order; equal orders by level id; otherwise the layout's order.
  static void Sort(std::vector<LevelInfo>& infos);
  static bool ParseOrder(const std::string& text, int& out);
  // The node a tap at `location` takes: the first hit in order, or with the
  // level limit the first hit on a passed or the current level. Hidden
  // nodes are never hit.
  static const LevelInfo* HitTest(const std::vector<LevelInfo>& infos, const engine::Vec2& location, bool levelLimit);
  // Whether the level has to pass its condition window first.
  static bool NeedsCondition(const std::string& levelId);

 private:
  std::vector<LevelInfo> m_Infos;
  engine::RefPtr<engine::Node> m_Indicator;
  engine::RefPtr<engine::ActionTimeline> m_IndicatorTimeline;
  UiLevelStart* m_Start = nullptr;
  UiLevelEnterCondition* m_Condition = nullptr;
};
