#pragma once
// One place for a role on a colour page of the growth scene: its labels, its
// tap region, the colour marks, the placeholder shown while it is empty and
// the node the role stands on.
#include <map>
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"

class Entity;

class RoleLoc {
 public:
  static constexpr const char* kPlaceholderLayout = "animations/game/role_placeholder/role_placeholder.csb";

  // Finds its nodes under the location node, empties the labels and starts
  // the placeholder's own timeline.
  bool Init(engine::Node* location);
  void ShowEnabled(bool enabled);
  void ShowColor(const std::string& colour);
  // Under "PlayerRoleLoc" at (0, 0), named "Role".
  void MountRole(Entity* role);
  void Forget() { role_ = nullptr; }

  Entity* GetRole() const { return role_; }
  engine::Node* GetNode() const { return node_.get(); }
  engine::Node* GetGradeLabel() const { return txtGrade_.get(); }
  engine::Node* GetNameLabel() const { return txtName_.get(); }
  engine::Node* GetClickRegion() const { return clickRegion_.get(); }
  engine::Node* GetHint() const { return hint_.get(); }
  engine::Node* GetPlaceholder() const { return placeholder_.get(); }
  engine::ActionTimeline* GetPlaceholderTimeline() const { return placeholderTimeline_.get(); }
  engine::Node* GetMount() const { return mount_.get(); }
  engine::Node* GetBgEnabled() const { return bgEnabled_.get(); }
  engine::Node* GetBgDisabled() const { return bgDisabled_.get(); }
  engine::Node* GetColorMark(const std::string& colour) const;
  // The click region in world coordinates.
  engine::Rect GetWorldRegion() const;

 private:
  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::Node> txtGrade_, txtName_, clickRegion_, hint_, placeholder_, mount_, bgEnabled_,
      bgDisabled_;
  engine::RefPtr<engine::ActionTimeline> placeholderTimeline_;
  std::map<std::string, engine::RefPtr<engine::Node>> marks_;
  Entity* role_ = nullptr;
};
