/*
 * Shows a window through PopupHelper's opening animation and closes it through the matching one.
 * Closing starts the animation, clears the click handlers, then lets go of the nodes and the
 * window object. The animation's callback captures only the root node, so it does not need the
 * window.
 */
#include "app/UiBasePopup.h"

#include "app/PopupHelper.h"
#include "engine/ui/Widget.h"

UiBasePopup::~UiBasePopup() = default;

void UiBasePopup::Show() {
  if (!m_Root) return;
  SetMaxZOrderInCurrentScene(m_Root);
  Popup(m_Root, m_Root);
}

void UiBasePopup::Popup(engine::Node* mask, engine::Node* panel) { PopupHelper::Popup(mask, panel); }

void UiBasePopup::Popdown(engine::Node* mask, engine::Node* panel, std::function<void()> callback) {
  PopupHelper::Popdown(mask, panel, std::move(callback));
}

void UiBasePopup::OnClickClose() {
  PlayCloseSound();
  if (engine::Node* root = m_Root) {
    // The scene keeps the root alive until the animation removes it.
    Popdown(root, root, [root] { root->removeFromParent(); });
    auto clear = [](engine::Node* n) {
      if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) w->addClickEventListener(nullptr);
    };
    clear(root);
    // Walks the whole tree because Detach clears only handlers added through BindClick.
    root->enumerateDescendants([&](engine::Node* n) {
      clear(n);
      return false;
    });
  }
  Detach();
  UnregisterAndDelete();
}
