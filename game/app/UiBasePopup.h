#pragma once
// A window that pops up with the scale animation and pops down on closing.
#include <functional>

#include "app/UiBaseWindow.h"

class UiBasePopup : public UiBaseWindow {
 public:
  ~UiBasePopup() override;
  void Show() override;
  // Pops down, clears every button's click handler under the root (no
  // second click during the animation), detaches and, when registered,
  // deletes the window at once; the animation then removes the root.
  void OnClickClose() override;

  static void Popup(engine::Node* mask, engine::Node* panel);
  static void Popdown(engine::Node* mask, engine::Node* panel, std::function<void()> callback);
};
