/*
 * Holds the life cycle windows share: load a layout, bind its clicks, place it on top of the
 * running scene and tear it down. Create must come first, as it sets m_Root, without which Find
 * and Show do nothing. Detach cuts the links to the node tree and UnregisterAndDelete then frees
 * the object if it is in m_Instances, so closing code calls them in that order, as its last steps.
 */
#include "app/UiBaseWindow.h"

#include "app/Audio.h"
#include "common/InformationBox.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

UiBaseWindow::UiBaseWindow() = default;

UiBaseWindow::~UiBaseWindow() {
  // A window deleted by its owner leaves no handler pointing at it.
  for (auto& w : m_BoundWidgets)
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(w.get())) widget->addClickEventListener(nullptr);
  // Covers a window deleted directly; after UnregisterAndDelete the entry is already gone and this
  // does nothing.
  m_Instances.erase(this);
}

bool UiBaseWindow::Create() {
  if (m_Root) return true;
  engine::Node* root = engine::CSLoader::createNode(m_LayoutFile);
  if (!root) {
    InformationBox::Show("window layout missing or damaged: " + m_LayoutFile);
    return false;
  }
  m_Root = root;
  // Detach drops the token, so a window created again after it needs a new one.
  if (!m_Life) m_Life = std::make_shared<int>(0);
  Retain(root);
  Init();
  return true;
}

void UiBaseWindow::Init() {
  if (auto* button = Find(m_CloseButtonName)) BindClick(button, [this] { OnClickClose(); });
}

void UiBaseWindow::Show() {
  if (m_Root) m_Root->setVisible(true);
}

void UiBaseWindow::Detach() {
  m_Root = nullptr;
  for (auto& w : m_BoundWidgets)
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(w.get())) widget->addClickEventListener(nullptr);
  m_BoundWidgets.clear();
  m_RetainedNodes.clear();
  m_Life.reset();
}

void UiBaseWindow::OnClickClose() {
  PlayCloseSound();
  if (m_Root) m_Root->removeFromParent();
  Detach();
  UnregisterAndDelete();
}

void UiBaseWindow::UnregisterAndDelete() {
  auto it = m_Instances.find(this);
  // An unregistered window is left for its owner to delete.
  if (it == m_Instances.end()) return;
  m_Instances.erase(it);
  delete this;
}

void UiBaseWindow::PlayCloseSound() const { Singleton<Audio>::GetInstance()->Play(m_CloseSound); }

int UiBaseWindow::GetCurrentSceneMaxLocalZOrder() {
  int best = -999999;
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) return best;
  for (auto* child : scene->getChildren()) best = std::max(best, child->getLocalZOrder());
  return best;
}

void UiBaseWindow::SetMaxZOrderInCurrentScene(engine::Node* node) {
  if (!node) return;
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    InformationBox::Show("a window was shown with no running scene");
    return;
  }
  // Measured before the node joins, so showing a window again does not
  // push it up each time. Alone in the scene it goes to z 1, above
  // anything added later at the default z 0.
  int top = 0;
  bool others = false;
  for (auto* child : scene->getChildren())
    if (child != node) {
      // The first sibling sets top outright so that negative orders count: siblings at -5 and -3
      // give -3 and the node goes to -2, where a maximum taken from 0 would give 1.
      top = others ? std::max(top, child->getLocalZOrder()) : child->getLocalZOrder();
      others = true;
    }
  if (!node->getParent()) scene->addChild(node);
  auto size = engine::Director::getInstance()->getVisibleSize();
  node->setPosition(size.width / 2, size.height / 2);
  node->setLocalZOrder(top + 1);
}

void UiBaseWindow::SetOpacityModifyRGB(bool value) {
  if (m_Root) m_Root->setOpacityModifyRGBRecursive(value);
}

bool UiBaseWindow::IsOpen(const UiBaseWindow* window) {
  // Only looks the address up and never reads through it; the const_cast is there to match the
  // set's key type.
  return m_Instances.count(const_cast<UiBaseWindow*>(window)) != 0;
}

size_t UiBaseWindow::OpenWindowCount() { return m_Instances.size(); }

void UiBaseWindow::CloseWindowsIn(const engine::Node* scene) {
  if (scene == nullptr) return;
  // Collected first, because UnregisterAndDelete erases from m_Instances and would invalidate the
  // iterator of a loop over it.
  std::vector<UiBaseWindow*> leaving;
  for (UiBaseWindow* window : m_Instances) {
    // Climbs from the root to its topmost ancestor; a window with no root ends at null and is
    // passed over.
    const engine::Node* top = window->m_Root;
    while (top != nullptr && top->getParent() != nullptr) top = top->getParent();
    if (top == scene) leaving.push_back(window);
  }
  for (UiBaseWindow* window : leaving) {
    window->Detach();
    window->UnregisterAndDelete();
  }
}

void UiBaseWindow::Retain(engine::Node* node) {
  if (node) m_RetainedNodes.emplace_back(node);
}

bool UiBaseWindow::BindClick(engine::Node* node, std::function<void()> handler) {
  auto* widget = dynamic_cast<engine::ui::Widget*>(node);
  if (!widget) return false;
  widget->addClickEventListener([handler = std::move(handler)](engine::Ref*) { handler(); });
  // The reference kept here keeps the widget valid for Detach and the destructor, even if it has
  // left the tree by then.
  m_BoundWidgets.emplace_back(widget);
  return true;
}

bool UiBaseWindow::BindClick(const std::string& name, std::function<void()> handler) {
  return BindClick(Find(name), std::move(handler));
}

engine::Node* UiBaseWindow::Find(const std::string& name) const {
  if (!m_Root) return nullptr;
  if (m_Root->getName() == name) return m_Root;
  return m_Root->findChildByNameBreadthFirst(name);
}
