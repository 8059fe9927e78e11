/*
 * Loads the narration box into the running scene, finds its parts by name and shows the picture
 * group of the current flag. Create calls Init, which binds the tap, the language and the flag
 * groups. The raw node pointers belong to the tree under root_ and are valid only while it lives,
 * so Pupdown clears them together. PupdownWithoutRemove keeps them for the next line of text.
 */
#include "guide/UiNarration.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/NodeUserDataHelper.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

UiNarration::UiNarration() = default;

UiNarration::~UiNarration() {
  SetClickable(false);
  if (root_) root_->removeFromParent();
}

bool UiNarration::Create() {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  engine::Node* node = engine::CSLoader::createNode(kLayout);
  if (scene == nullptr || node == nullptr) return false;
  // An earlier box leaves the scene first, so a second Create does not stack two boxes. On failure
  // the code has already returned and the earlier box stays.
  if (root_) root_->removeFromParent();
  root_.reset(node);
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size size = director->getVisibleSize();
  node->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
  scene->addChild(node, kZOrder);
  Init();
  UiTrace::OpenOf(*this);
  return true;
}

void UiNarration::Init() {
  engine::Node* root = root_.get();
  if (root == nullptr) return;
  txt_ = root->findChildByNameBreadthFirst("txt");
  if (auto* text = dynamic_cast<engine::ui::Text*>(txt_)) text->setString("");
  mask_ = root->findChildByNameBreadthFirst("Mask");
  panel_ = root->findChildByNameBreadthFirst("Panel");
  clickRegion_ = root->findChildByNameBreadthFirst("ClickRegion");
  SetClickable(true);
  language_.Init(root);
  language_.Refresh();
  groups_.clear();
  auto visit = [this](engine::Node* node) {
    KeyValueGroup group = NodeUserDataHelper::GetKvg(node->getUserData());
    if (group.Has("Flag")) groups_[group.Get("Flag")].push_back(node);
    return false;
  };
  // The root is visited by hand so that a "Flag" on the root itself counts as well.
  visit(root);
  root->enumerateDescendants(visit);
  // Applies a flag that was set before the layout existed, when there were no groups to show.
  SetDisplayFlag(flag_);
}

// All groups are hidden before one is shown, so an unknown flag leaves no picture. Nodes without a
// "Flag" are not touched.
void UiNarration::SetDisplayFlag(const std::string& flag) {
  flag_ = flag;
  for (auto& [name, nodes] : groups_) {
    for (engine::Node* node : nodes) node->setVisible(false);
  }
  auto it = groups_.find(flag);
  if (it == groups_.end()) return;
  for (engine::Node* node : it->second) node->setVisible(true);
}

void UiNarration::OnClicked() {
  if (clicked_) clicked_();
}

void UiNarration::SetClickable(bool clickable) {
  // The tap handler is never replaced while it may be running (a tap that
  // closes the box): it asks a shared cell whether the box still listens.
  *self_ = nullptr;
  auto* region = dynamic_cast<engine::ui::Widget*>(clickRegion_);
  if (!clickable || region == nullptr) return;
  // Each binding gets a new cell; the old cell stays null, so a handler bound earlier can no
  // longer reach the box.
  self_ = std::make_shared<UiNarration*>(this);
  std::shared_ptr<UiNarration*> self = self_;
  region->setTouchEnabled(true);
  region->addClickEventListener([self](engine::Ref*) {
    if (*self != nullptr) (*self)->OnClicked();
  });
}

void UiNarration::Pupdown() {
  SetClickable(false);
  if (root_) {
    // The callback holds its own reference, so the node lives until the animation ends although
    // root_ is reset right away.
    engine::RefPtr<engine::Node> root = root_;
    PopupHelper::Popdown(mask_, panel_, [root] { root->removeFromParent(); });
  }
  root_.reset();
  txt_ = mask_ = clickRegion_ = panel_ = nullptr;
  groups_.clear();
  language_.Clear();
  Singleton<Audio>::GetInstance()->Play("NarrationClose");
}

// Taps stay off after this; SetClickable(true) is needed before the box can be tapped again.
void UiNarration::PupdownWithoutRemove() {
  SetClickable(false);
  if (engine::Node* root = root_.get()) {
    root->stopAllActions();
    root->setVisible(true);
    engine::RefPtr<engine::Node> keep = root_;
    PopupHelper::Popdown(mask_, panel_, [keep] { keep->setVisible(false); });
  }
  Singleton<Audio>::GetInstance()->Play("NarrationClose");
}
