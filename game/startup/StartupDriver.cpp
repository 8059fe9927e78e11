/*
 * Drives a launch by pumping the director's frames and tapping nodes found by name. Launch
 * prepares paths and options and enters the game; WaitForStartPrompt then runs frames until the
 * prompt waits, and TapThroughStart taps whatever is in the way until the scene changes. Both
 * loops measure their limit in the director's total time. No state is kept between calls, as the
 * loading screen is looked up afresh from the running scene.
 */
#include "startup/StartupDriver.h"

#include "app/SceneTransition.h"
#include "common/GuideSwitch.h"
#include "common/UiDriver.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "startup/AnimatedTitles.h"
#include "startup/AppEntry.h"
#include "startup/LyrGameLoading.h"
#include "startup/SceneLoading.h"

namespace {
void Frames(float frameSeconds, int n) {
  for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(frameSeconds);
}

AnimatedTitles* Titles(LyrGameLoading* loading) {
  if (loading == nullptr) return nullptr;
  for (engine::Node* child : loading->getChildren())
    if (auto* titles = dynamic_cast<AnimatedTitles*>(child)) return titles;
  return nullptr;
}
}  // namespace

bool StartupDriver::Launch(const std::string& contentDir, const std::string& writableDir, long seed,
                           std::string& why) {
  engine::Director::getInstance()->reset();
  auto* files = engine::FileUtils::getInstance();
  files->reset();
  // The slash is added here, so contentDir is given without one.
  files->setContentRoot(contentDir + "/");
  files->setWritablePath(writableDir);
  engine::UserDefault::getInstance()->setFilePath(writableDir + "/UserDefault.xml");
  // A driven start plays without lessons unless the caller asks for them,
  // as the runner's direct starts do.
  GuideSwitch::SetOn(false);
  AppOptions options;
  options.seed = seed;
  options.waitForLoading = true;
  if (!QuillmereAppEntry(options)) {
    why = "the loading screen did not open";
    return false;
  }
  return true;
}

LyrGameLoading* StartupDriver::Loading() {
  auto* scene = dynamic_cast<SceneLoading*>(engine::Director::getInstance()->getRunningScene());
  // Null as soon as another scene runs, which TapThroughStart takes as a sign that the start has
  // led on.
  return scene != nullptr ? scene->GetLayer() : nullptr;
}

bool StartupDriver::WaitForStartPrompt(float frameSeconds, double seconds) {
  engine::Director* director = engine::Director::getInstance();
  const double until = director->getTotalTime() + seconds;
  while (director->getTotalTime() < until) {
    // A frame runs before the test, so a prompt that comes up in this frame is seen at once.
    director->mainLoop(frameSeconds);
    LyrGameLoading* loading = Loading();
    if (loading != nullptr && loading->IsWaitingForTap()) return true;
  }
  return false;
}

bool StartupDriver::TapThroughStart(float frameSeconds, std::string& why, double seconds) {
  engine::Director* director = engine::Director::getInstance();
  const double until = director->getTotalTime() + seconds;
  // Enough frames for a pop animation to settle between taps.
  const int settle = static_cast<int>(0.6f / frameSeconds) + 1;
  // Whatever the loading screen leads on to, a change is under way or done.
  auto ledOn = [] { return SceneTransition::IsCovered() || Loading() == nullptr; };
  // With frames of 0.05 seconds, settle is 12 + 1 = 13 frames between taps.
  while (director->getTotalTime() < until) {
    // Past this check Loading() was not null, which the last branch below relies on when it uses
    // loading.
    if (ledOn()) return true;
    LyrGameLoading* loading = Loading();
    // One tap at most per round, topmost obstacle first: an open close button, then the intro's
    // cards, then the prompt. Cards are tapped only while their hint is visible; otherwise the
    // round just lets frames pass.
    if (engine::Node* close = UiDriver::Find("btnClose")) {
      UiDriver::TapNode(close);
    } else if (AnimatedTitles* titles = Titles(loading)) {
      if (titles->GetHint() != nullptr && titles->GetHint()->isVisible())
        UiDriver::TapNode(engine::ui::Helper::seekNodeByName(titles, "ClickRegion"));
    } else if (loading->IsWaitingForTap()) {
      UiDriver::TapNode(engine::ui::Helper::seekNodeByName(loading->GetLayout(), "ClickRegion"));
    }
    // Checked again so that no settling frames run once the tap has started the change.
    if (ledOn()) return true;
    Frames(frameSeconds, settle);
  }
  why = "the start prompt and the intro did not lead on";
  return false;
}
