#pragma once
// The narration box: a line of text typed into "txt" beside the speaker's
// picture. Which picture shows is chosen by the display flag: every node
// whose user data names a "Flag" belongs to that flag's group, and only the
// current flag's group is shown. A tap anywhere ("ClickRegion") calls the
// click callback.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class UiNarration {
 public:
  static constexpr const char* kLayout = "studio/common/ui/narration/narration.csb";
  static constexpr int kZOrder = 100;

  UiNarration();
  ~UiNarration();
  UiNarration(const UiNarration&) = delete;
  UiNarration& operator=(const UiNarration&) = delete;

  // The layout's node in the running scene (z 100, centre of the visible
  // area), then Init. False when the layout or the scene is missing.
  bool Create();
  void Init();
  void SetDisplayFlag(const std::string& flag);
  const std::string& GetDisplayFlag() const { return flag_; }
  void OnClicked();
  // Closes the box for good: popped down, then removed.
  void Pupdown();
  // Closes the box but keeps it in place for another line.
  void PupdownWithoutRemove();
  // "ClickRegion" taps call OnClicked (true) or nothing (false).
  void SetClickable(bool clickable);

  void SetClickCallback(std::function<void()> callback) { clicked_ = std::move(callback); }
  engine::Node* GetRoot() const { return root_.get(); }
  engine::Node* GetText() const { return txt_; }
  engine::Node* GetMask() const { return mask_; }
  engine::Node* GetClickRegion() const { return clickRegion_; }
  engine::Node* GetPanel() const { return panel_; }
  // The flag groups: flag -> nodes.
  const std::map<std::string, std::vector<engine::Node*>>& GetGroups() const { return groups_; }

 private:
  engine::RefPtr<engine::Node> root_;
  engine::Node* txt_ = nullptr;
  engine::Node* mask_ = nullptr;
  engine::Node* clickRegion_ = nullptr;
  engine::Node* panel_ = nullptr;
  std::function<void()> clicked_;
  std::string flag_ = "Tiger";
  std::map<std::string, std::vector<engine::Node*>> groups_;
  LanguageSwitcher language_;
  std::shared_ptr<UiNarration*> self_ = std::make_shared<UiNarration*>(nullptr);
};
