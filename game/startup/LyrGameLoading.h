#pragma once
// The loading screen: the progress bar and text while CtrlGameLoading
// works, then the start prompt. A tap on it opens the world map, or on the
// first run the animated intro and the demo level.
#include <functional>
#include <string>

#include "engine/Node.h"

class CtrlGameLoading;

class LyrGameLoading : public engine::Node {
 public:
  static constexpr const char* kLayoutFile = "studio/scenes/game_loading/game_loading.csb";
  static constexpr const char* kStartPromptCsb = "studio/animations/world_map/start_game_prompt/start_game_prompt.csb";
  static constexpr const char* kHomeCsb = "studio/animations/home/home.csb";
  // A load that is quicker than this still shows its screen this long, so
  // the screen is seen rather than flashing by.
  static constexpr float kMinimumShowSeconds = 1.0f;

  // How a launch goes on once loaded (set by the entry before the scene).
  struct Options {
    // Run instead of the start prompt (a level straight from the command
    // line); empty: wait for the tap.
    std::function<void()> afterLoading;
    // The first run goes to the world map without the intro and demo.
    bool skipIntro = false;
    // Nobody can tap (a headless run): go on as if the prompt were tapped.
    bool autoStart = false;
    // Scripted runs: frames wait for the loading thread (see CtrlGameLoading).
    bool waitForThread = false;
  };
  static void SetOptions(Options options);
  static const Options& GetOptions();

  static LyrGameLoading* create();
  bool init() override;
  ~LyrGameLoading() override;

  CtrlGameLoading* GetCtrl() const;
  // The layout's root (an empty node when the layout is missing).
  engine::Node* GetLayout() const;
  // The prompt is up and waiting for a tap.
  bool IsWaitingForTap() const;
  // The start tap was taken.
  bool WasClicked() const;

  // The version is put into "txtVersion" once per process (tests).
  static void ResetVersionShown();

  class Impl;

 private:
  Impl* impl_ = nullptr;
};
