/*
 * Opens windows in the scene of the WindowScene fixture, plays their animations on a virtual clock
 * and checks z order, closing, deletion and late callbacks. The usual path is CreateAndShow, then
 * Run to let the animation play, then a Tap on btnClose or a direct OnClickClose. Closing deletes
 * the window object at once, while its root node may stay in the scene until the closing animation
 * ends. So the window pointer must not be dereferenced after a close, and a test that reads the
 * root after it has left the scene holds it in a RefPtr beforehand.
 */
#include <gtest/gtest.h>

#include "WindowScene.h"
#include "app/PopupHelper.h"
#include "app/UiBaseAnimatedShow.h"
#include "app/UiBasePopup.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"
#include "services/Ad.h"

namespace {
class TestPopup : public UiBasePopup {
 public:
  TestPopup() { m_LayoutFile = "layouts/popup.csb"; }
};
class TestAnimated : public UiBaseAnimatedShow {
 public:
  TestAnimated() { m_LayoutFile = "layouts/animated.csb"; }
};
class AnimatedNoClose : public UiBaseAnimatedShow {
 public:
  AnimatedNoClose() { m_LayoutFile = "layouts/animated_no_close.csb"; }
};
class PlainWindow : public UiBaseWindow {
 public:
  explicit PlainWindow(int* destroyed = nullptr) : destroyed_(destroyed) { m_LayoutFile = "layouts/plain.csb"; }
  // The counter is optional and must outlive the window. It rises when this destructor runs, which
  // a delete through a UiBaseWindow pointer reaches because the destructor is virtual.
  ~PlainWindow() override {
    if (destroyed_) ++*destroyed_;
  }
  int* destroyed_;
};
class MissingWindow : public UiBasePopup {
 public:
  MissingWindow() { m_LayoutFile = "layouts/no_such_window.csb"; }
};
}  // namespace

using WindowTest = WindowScene;

TEST_F(WindowTest, ASecondWindowOpensAboveTheFirst) {
  auto* below = engine::create<engine::Node>();
  scene_->addChild(below, 5);
  EXPECT_EQ(UiBaseWindow::GetCurrentSceneMaxLocalZOrder(), 5);
  auto* first = UiBaseWindow::CreateAndShow<TestPopup>();
  auto* second = UiBaseWindow::CreateAndShow<TestPopup>();
  ASSERT_TRUE(first && second);
  // The highest child is at 5, so the first window gets 5 + 1 = 6; the second then measures that 6
  // and gets 7.
  EXPECT_EQ(first->GetRoot()->getLocalZOrder(), 6);
  EXPECT_EQ(second->GetRoot()->getLocalZOrder(), 7);
  EXPECT_EQ(UiBaseWindow::GetCurrentSceneMaxLocalZOrder(), 7);
  EXPECT_EQ(scene_->getChildren().back(), second->GetRoot()) << "drawn last";
  auto visible = director_->getVisibleSize();
  EXPECT_FLOAT_EQ(second->GetRoot()->getPositionX(), visible.width / 2);
  EXPECT_FLOAT_EQ(second->GetRoot()->getPositionY(), visible.height / 2);
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 2u);
  second->OnClickClose();
  first->OnClickClose();
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
}

TEST_F(WindowTest, EmptySceneHasTheLowestZ) {
  EXPECT_EQ(UiBaseWindow::GetCurrentSceneMaxLocalZOrder(), -999999);
}

// Alone in the scene a window sits at z 1, so what the scene adds later at
// the default z 0 (a HUD, an effect) stays below it; beside a lower child it
// still goes just above that child.
TEST_F(WindowTest, AWindowAloneInTheSceneGoesToZOneAboveLaterChildren) {
  auto* window = UiBaseWindow::CreateAndShow<TestPopup>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetRoot()->getLocalZOrder(), 1);
  auto* later = engine::create<engine::Node>();
  scene_->addChild(later);
  EXPECT_EQ(scene_->getChildren().back(), window->GetRoot()) << "the window is still drawn last";
  // Showing it again measures without itself: it stays where it is.
  UiBaseWindow::SetMaxZOrderInCurrentScene(window->GetRoot());
  // The highest other child is at 0, so 0 + 1 = 1 again; counting its own 1 would lift the window
  // to 2.
  EXPECT_EQ(window->GetRoot()->getLocalZOrder(), 1);
  window->OnClickClose();
  Run(0.5f);  // the pop-down ends and takes the window out of the scene

  later->removeFromParent();
  auto* deep = engine::create<engine::Node>();
  scene_->addChild(deep, -7);
  auto* above = UiBaseWindow::CreateAndShow<TestPopup>();
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->GetRoot()->getLocalZOrder(), -6);
  above->OnClickClose();
}

TEST_F(WindowTest, PopupOpensAndClosesWithItsAnimationsOnTheVirtualClock) {
  auto* window = UiBaseWindow::CreateAndShow<TestPopup>();
  ASSERT_NE(window, nullptr);
  // Keeps the node alive past its removal at the end of the pop-down, so its parent and scale can
  // still be read.
  engine::RefPtr<engine::Node> root(window->GetRoot());
  // The start values are set before a frame has run. The scale then overshoots to 1.1 at 0.2 s and
  // settles at 1.0 by 0.3 s; at 0.45 s the fade is done too.
  EXPECT_FLOAT_EQ(root->getScale(), 0.6f);
  EXPECT_EQ(root->getOpacity(), 0);
  Run(0.2f);
  EXPECT_NEAR(root->getScale(), 1.1f, 0.02f);
  Run(0.1f);
  EXPECT_NEAR(root->getScale(), 1.0f, 0.02f);
  Run(0.15f);
  EXPECT_EQ(root->getOpacity(), 255);
  EXPECT_EQ(root->getNumberOfRunningActions(), 0u);

  auto* close = root->findChildByNameBreadthFirst("btnClose");
  Tap(close);
  EXPECT_EQ(CloseSounds(), 1);
  EXPECT_FALSE(UiBaseWindow::IsOpen(window)) << "deleted at once";
  EXPECT_EQ(root->getParent(), scene_) << "still shown while it pops down";
  // The pop-down first grows to 1.1 (0.2 s) and then shrinks to 0.6 by 0.32 s, when the root
  // leaves the scene.
  Run(0.2f);
  EXPECT_NEAR(root->getScale(), 1.1f, 0.02f);
  ASSERT_EQ(root->getParent(), scene_);
  Run(0.12f);
  EXPECT_EQ(root->getParent(), nullptr) << "the pop-down removed it";
  EXPECT_NEAR(root->getScale(), 0.6f, 0.02f);
}

TEST_F(WindowTest, ADoubleCloseFindsNoHandler) {
  auto* window = UiBaseWindow::CreateAndShow<TestPopup>();
  ASSERT_NE(window, nullptr);
  Run(0.5f);
  auto* root = window->GetRoot();
  auto* close = root->findChildByNameBreadthFirst("btnClose");
  auto* other = root->findChildByNameBreadthFirst("btnOther");
  int otherClicks = 0;
  // A listener on a second button shows that closing clears the handlers below the whole root, not
  // just the one of btnClose.
  dynamic_cast<engine::ui::Widget*>(other)->addClickEventListener([&](engine::Ref*) { ++otherClicks; });
  Tap(close);
  Tap(close);  // during the pop-down
  Tap(other);
  EXPECT_EQ(CloseSounds(), 1);
  EXPECT_EQ(otherClicks, 0) << "every button under the root lost its handler";
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  Run(0.5f);
}

TEST_F(WindowTest, AWindowWithoutItsLayoutFailsToCreate) {
  engine::LogCapture log;
  EXPECT_EQ(UiBaseWindow::CreateAndShow<MissingWindow>(), nullptr);
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  EXPECT_TRUE(log.contains("layouts/no_such_window.csb"));
  EXPECT_FALSE(log.messages("data").empty()) << "reported through InformationBox";
  EXPECT_TRUE(scene_->getChildren().empty());
}

TEST_F(WindowTest, WindowsAreDeletedThroughTheBase) {
  int destroyed = 0;
  {
    // This one is never shown, so the unique_ptr owns it; the one from CreateAndShow below belongs
    // to the registry.
    std::unique_ptr<UiBaseWindow> w(new PlainWindow(&destroyed));
    EXPECT_TRUE(w->Create());
  }
  EXPECT_EQ(destroyed, 1);
  auto* registered = UiBaseWindow::CreateAndShow<PlainWindow>(&destroyed);
  ASSERT_NE(registered, nullptr);
  registered->OnClickClose();  // the base deletes it through the registry
  EXPECT_EQ(destroyed, 2);
}

TEST_F(WindowTest, AWindowWithoutACloseButtonBindsNothingAndCreatesOnce) {
  PlainWindow w;
  ASSERT_TRUE(w.Create());
  auto* root = w.GetRoot();
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.GetRoot(), root) << "a second Create keeps the root";
  w.Show();
  EXPECT_TRUE(root->isVisible());
  w.SetOpacityModifyRGB(true);
  EXPECT_TRUE(root->getChildByName("txt")->isOpacityModifyRGB());
  // Show alone does not register a window, which lets this one live on the stack.
  EXPECT_FALSE(UiBaseWindow::IsOpen(&w));
  w.Detach();
  EXPECT_EQ(w.GetRoot(), nullptr);
}

TEST_F(WindowTest, PopsOnSeparateMaskAndPanelStopWhatTheyStarted) {
  engine::RefPtr<engine::Node> mask(engine::create<engine::Node>());
  engine::RefPtr<engine::Node> panel(engine::create<engine::Node>());
  scene_->addChild(mask.get());
  scene_->addChild(panel.get());
  PopupHelper::Popup(mask.get(), panel.get());
  Run(0.1f);
  int calls = 0;
  PopupHelper::Popdown(mask.get(), panel.get(), [&] { ++calls; });
  // One action means that just the fade-out is left; with the fade-in still running there would be
  // two, both setting the opacity.
  EXPECT_EQ(mask->getNumberOfRunningActions(), 1u) << "the fade-in was stopped";
  EXPECT_EQ(panel->getNumberOfRunningActions(), 1u) << "the grow was stopped";
  Run(0.45f);
  EXPECT_EQ(mask->getOpacity(), 0);
  EXPECT_NEAR(panel->getScale(), 0.6f, 0.02f);
  EXPECT_EQ(calls, 1);
  // And the other way round: a pop-up during a pop-down.
  PopupHelper::Popdown(mask.get(), panel.get(), [&] { ++calls; });
  Run(0.1f);
  PopupHelper::Popup(mask.get(), panel.get());
  Run(0.5f);
  EXPECT_EQ(calls, 1) << "the stopped pop-down never calls back";
  EXPECT_EQ(mask->getOpacity(), 255);
  EXPECT_NEAR(panel->getScale(), 1.0f, 0.02f);
}

TEST_F(WindowTest, PopdownCallsBackOnceWhateverNodesItGets) {
  engine::RefPtr<engine::Node> mask(engine::create<engine::Node>());
  scene_->addChild(mask.get());
  int maskOnly = 0, none = 0;
  // Without a panel the mask's fade has to carry the callback. Without nodes there is nothing to
  // wait for, so the callback runs inside the call, before the first Run.
  PopupHelper::Popdown(mask.get(), nullptr, [&] { ++maskOnly; });
  PopupHelper::Popdown(nullptr, nullptr, [&] { ++none; });
  EXPECT_EQ(none, 1);
  Run(0.5f);
  EXPECT_EQ(maskOnly, 1);
}

TEST_F(WindowTest, AnimatedWindowPlaysShowAndCloseClips) {
  auto* window = UiBaseWindow::CreateAndShow<TestAnimated>();
  ASSERT_NE(window, nullptr);
  engine::RefPtr<engine::Node> root(window->GetRoot());
  ASSERT_NE(window->GetTimeline(), nullptr);
  Frame(1.f / 60.f);
  EXPECT_LT(root->getOpacity(), 255);
  Run(0.6f);
  EXPECT_EQ(root->getOpacity(), 255);
  Tap(root->findChildByNameBreadthFirst("btnClose"));
  EXPECT_EQ(CloseSounds(), 1);
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  EXPECT_EQ(root->getParent(), scene_);
  Run(0.6f);
  EXPECT_EQ(root->getParent(), nullptr) << "the end of the close clip removed it";
}

TEST_F(WindowTest, AVideoRewardForAClosedWindowIsDropped) {
  std::vector<std::function<void()>> mainThread;
  // Queues what Ad posts instead of running it, so the reward arrives when the test drains the
  // queue, after the window may have been closed.
  Ad::SetMainThreadPoster([&](std::function<void()> fn) { mainThread.push_back(std::move(fn)); });
  struct Case {
    bool closeFirst;
    int rewards;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    auto* window = UiBaseWindow::CreateAndShow<TestPopup>();
    ASSERT_NE(window, nullptr);
    int rewards = 0;
    // The life token ties the reward to the window: it runs once while the window is open and is
    // dropped after a close, though the video finished.
    Ad::PlayVideo([&] { ++rewards; }, window->GetLifeToken());
    if (c.closeFirst) window->OnClickClose();
    Ad::OnPlayVideoFinished(1);
    for (auto& f : mainThread) f();
    mainThread.clear();
    EXPECT_EQ(rewards, c.rewards) << c.closeFirst;
    // With closeFirst the window is already deleted, and a second close would go through a
    // dangling pointer.
    if (!c.closeFirst) window->OnClickClose();
  }
  // The poster captures the local queue by reference, so it has to be taken out before the queue
  // goes out of scope.
  Ad::SetMainThreadPoster(nullptr);
  Run(0.5f);
}

TEST_F(WindowTest, AnimatedWindowWithoutACloseClipStillCloses) {
  auto* window = UiBaseWindow::CreateAndShow<AnimatedNoClose>();
  ASSERT_NE(window, nullptr);
  engine::RefPtr<engine::Node> root(window->GetRoot());
  Run(0.6f);
  window->OnClickClose();
  EXPECT_EQ(UiBaseWindow::OpenWindowCount(), 0u);
  // No Run comes before this: with no clip to wait for, the close itself takes the root out of the
  // scene.
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(CloseSounds(), 1);
}
