/*
 * Checks tapping nodes by name and the trace that windows leave when they open, using the shared
 * headless scene.
 */
#include <gtest/gtest.h>

#include "WindowScene.h"
#include "app/UiBasePopup.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "engine/ui/Button.h"

namespace {
class TracedPopup : public UiBasePopup {
 public:
  TracedPopup() { m_LayoutFile = "layouts/popup.csb"; }
};

// The listener keeps the `clicks` pointer, so the counter must outlive the button.
engine::ui::Button* AddButton(engine::Node* parent, const std::string& name, engine::Vec2 at, int* clicks) {
  auto* button = engine::ui::Button::create();
  button->setName(name);
  button->setContentSize(engine::Size(100, 60));
  button->setPosition(at);
  button->addClickEventListener([clicks](engine::Ref*) { ++*clicks; });
  parent->addChild(button);
  return button;
}
}  // namespace

using UiDriverTest = WindowScene;

TEST_F(UiDriverTest, TapsTheShallowestShownNodeOfThatName) {
  int deep = 0, shallow = 0, hidden = 0;
  auto* holder = engine::create<engine::Node>();
  scene_->addChild(holder);
  // The deeper button is added first and lies elsewhere, so neither order nor overlap can explain
  // the shallow one being hit.
  AddButton(holder, "Start", {400, 300}, &deep);
  AddButton(scene_, "Start", {200, 600}, &shallow);
  auto* hiddenParent = engine::create<engine::Node>();
  hiddenParent->setVisible(false);
  scene_->addChild(hiddenParent);
  AddButton(hiddenParent, "Only", {200, 900}, &hidden);
  Frame(0.f);

  EXPECT_TRUE(UiDriver::Tap("Start"));
  EXPECT_EQ(shallow, 1);
  EXPECT_EQ(deep, 0);
  EXPECT_FALSE(UiDriver::Tap("Only")) << "a node under a hidden parent cannot be touched";
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(UiDriver::Tap("Nothing"));
}

TEST_F(UiDriverTest, WindowsAndScenesAnnounceThemselvesByClassName) {
  std::vector<std::string> lines;
  // The history is shared by the process, so entries from earlier windows are dropped.
  UiTrace::ClearHistory();
  UiTrace::SetSink([&](const std::string& line) { lines.push_back(line); });
  auto* popup = UiBaseWindow::CreateAndShow<TracedPopup>();
  ASSERT_NE(popup, nullptr);
  popup->OnClickClose();
  // The sink refers to a local vector and must be taken out before the test returns.
  UiTrace::SetSink(nullptr);
  // Closing the popup adds no line; opening alone is announced.
  EXPECT_EQ(lines, std::vector<std::string>{"ui: open TracedPopup"});
  EXPECT_EQ(UiTrace::History(), std::vector<std::string>{"TracedPopup"});
  EXPECT_EQ(UiTrace::ClassName(typeid(engine::Scene)), "Scene") << "the namespace is dropped";
}
