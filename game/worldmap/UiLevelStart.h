#pragma once
// The level-start window of the map: the level's steps, energy cost and
// title, one role per colour picked on that colour's pages, and the start
// button that enters the level through the normal level start (which spends
// the energy). Built once with the map and shown and hidden from then on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine::ui {
class PageView;
}
struct CiPlayerRole;
class GuideUiLevelStart;
struct CiPlayerRoleGrowth;

class UiLevelStart {
 public:
  // What a press on the start button came to.
  enum class StartResult { Started, NoRole, NotEnoughEnergy, ConditionNotMet, NoLevel };

  // The colours in their own order: the order the pages are built and read.
  static const std::vector<std::string>& Colours();

  UiLevelStart();
  ~UiLevelStart();
  UiLevelStart(const UiLevelStart&) = delete;
  UiLevelStart& operator=(const UiLevelStart&) = delete;

  static UiLevelStart* GetInstance() { return m_pIns; }

  // Finds "LevelStart" under the map scene's root and wires its buttons.
  bool Init(engine::Node* sceneRoot);
  engine::Node* GetRoot() const;
  void Refresh();
  void Show();
  void Close();
  // The start button's work, callable by tests.
  StartResult Start();

  // After every successful start.
  std::function<void()> m_LevelStartedCallback;

  // The roles of the colour's pages, in page order (the placeholder last, as "").
  std::vector<std::string> GetPageRoles(const std::string& colour) const;
  engine::ui::PageView* GetPageView(const std::string& colour) const;
  // The role ids the pages now show (placeholders give none), in colour order.
  std::vector<std::string> GetChosenRoles() const;
  // The text shown after a refused start ("" while none).
  std::string GetMessage() const;
  // The one-time paging hint.
  const GuideUiLevelStart& GetGuide() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  static inline UiLevelStart* m_pIns = nullptr;
};
