#pragma once
// The window in front of a gated level: how many roles, and how many roles
// of a grade, the level asks for. Met conditions unlock it for free;
// otherwise diamonds do. Its layout is loaded when it opens and dropped
// when it closes.
#include <string>

#include "engine/Node.h"

struct CiLevelEnterCondition;

class UiLevelEnterCondition {
 public:
  static constexpr const char* kLayoutFile =
      "studio/scenes/world_map/layers/ui/level_enter_condition/level_enter_condition.csb";

  ~UiLevelEnterCondition();

  // Loads the layout into the running scene when it is not, refreshes and
  // shows it.
  void Open();
  // After its layout is loaded: finds the nodes and wires the buttons.
  void Init();
  void Refresh();
  // Type 1: owned roles; type 2: owned roles of the grade; anything else holds.
  static bool TestCondition(int type, const CiLevelEnterCondition& row);
  // Adds the current level to the unlocked levels and saves the profile.
  static void Unlock();
  // Spends the diamonds when there are enough: false (nothing spent) otherwise.
  static bool CostDiamond(int diamonds);
  void Close();
  void OnUnlock();

  engine::Node* GetRoot() const { return m_Root.get(); }
  bool IsOpen() const { return static_cast<bool>(m_Root); }

 private:
  engine::RefPtr<engine::Node> m_Root;
  engine::RefPtr<engine::Node> m_Mask, m_Panel, m_Diamond, m_TxtDiamond, m_TitleUnlocked, m_TitleLocked, m_Lottery,
      m_Growup, m_Finish1, m_Finish2, m_Unlock, m_Close, m_Condition1, m_Condition2;
  std::string m_Template1, m_Template2;
  bool m_Closing = false;
};
