#pragma once
// The role-growth scene: every role of the game on five colour pages, owned
// ones in colour with their grade and name, the others greyed at grade 1.
// A tap on a role opens its detail window, where it can be upgraded.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "growth/CtrlGradualFade.h"
#include "growth/GrowthUiHelper.h"
#include "growth/PlayerRoleGrowupTouch.h"
#include "growth/RoleLoc.h"
#include "growth/UiRoleDetal.h"

namespace engine::ui {
class PageView;
}
class Entity;
class LanguageSwitcher;

class SceneRoleGrowth : public engine::Scene {
 public:
  static constexpr const char* kLayout = "studio/scenes/player_role_growth/main/player_role_growth.csb";
  static constexpr int kHintTag = 1234;
  static constexpr const char* kHintLayout = "animations/miscellaneous/upgradeable_hint/upgradeable_hint.csb";

  SceneRoleGrowth();
  ~SceneRoleGrowth() override;
  static SceneRoleGrowth* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Replaces the running scene with a new growth scene.
  static void Transit();
  // The scene's lesson (z 1) comes from GrowthSlots::makeGuide.

  class Impl;
  Impl* GetImpl() const { return impl_; }

 private:
  Impl* impl_ = nullptr;  // child node
};

class SceneRoleGrowth::Impl : public engine::Node {
 public:
  struct PageInfo {
    engine::RefPtr<engine::Node> button;
    engine::RefPtr<engine::Node> hint;
    engine::RefPtr<engine::Node> page;
    int index = 0;
    std::vector<std::shared_ptr<RoleLoc>> locations;
  };

  Impl();
  ~Impl() override;
  static const std::vector<std::string>& Colours();
  static int PageIndexOf(const std::string& colour);

  bool Init(engine::Node* root);
  void onEnter() override;

  void ShowColor(const std::string& colour);
  void ShowColor_Page(const std::string& colour);
  void ShowColor_Button(const std::string& colour, bool pulse);
  void OnClickColor(engine::Node* button);
  void OnClickBack();
  // The back key: closes an open window first, else leaves the scene.
  void OnBackKey();
  void OnClick(const engine::Vec2& worldPoint);
  void OnClickLoc(const std::shared_ptr<RoleLoc>& location);
  // Shows that role's page and opens its detail window; false when no
  // location holds it.
  bool OpenRole(const std::string& roleId);
  void RefreshRoleLcation();
  void RefreshRoleInfo();
  void RefreshUpgradeableHint();
  // Gives the cached roles back as the levels expect them: detached, in
  // their own colour, at their saved grade.
  void RestoreRoles();

  const std::map<std::string, PageInfo>& GetPages() const { return pages_; }
  const std::string& GetCurrentColour() const { return currentColour_; }
  UiRoleDetal& GetDetail() { return detail_; }
  CtrlGradualFade& GetFader() { return fader_; }
  PlayerRoleGrowupTouch& GetTouch() { return touch_; }
  engine::ui::PageView* GetPageView() const { return pageView_; }
  // The location holding that role, or null.
  std::shared_ptr<RoleLoc> FindLocationOf(const std::string& roleId) const;

 private:
  struct HeaderView;
  struct Saved {
    engine::RefPtr<Entity> role;
    std::string name;
    int grade = 0;
  };
  void Remember(Entity* role);
  engine::Node* MakeHint() const;

  engine::RefPtr<engine::Node> root_;
  std::map<std::string, PageInfo> pages_;
  engine::ui::PageView* pageView_ = nullptr;
  UiRoleDetal detail_;
  std::unique_ptr<HeaderView> header_;
  std::string currentColour_;
  PlayerRoleGrowupTouch touch_;
  engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
  CtrlGradualFade fader_;
  std::unique_ptr<LanguageSwitcher> language_;
  GrowthListeners listeners_;
  std::map<std::string, Saved> saved_;
};
