#pragma once
// The offer of five more steps after a loss: for 10 gold, or at every third
// loss of a level (videos enabled and one ready) for watching a rewarded
// video within a 10-second countdown. Leaving it opens the fail window.
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"
#include "hud/UiFail.h"
#include "hud/UiTarget.h"

namespace engine {
class Node;
}

class UiAddSteps {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/game_end/add_steps/add_steps.csb";
  static constexpr int kStepsAdded = 5;
  static constexpr int kGoldPrice = 10;
  static constexpr int kCountdown = 10;

  UiAddSteps();
  ~UiAddSteps();
  bool Create();
  void Show();
  void OnClickAddSteps();
  void OnClickPlayVideo();
  void OnFinishVideoPlay();
  void OnBtnExitClicked();
  void updateProgressBar(float dt);
  void Close();

  // Whether this showing (the n-th for its level) offers the video.
  static bool OffersVideo(int showing, bool videoEnabled, bool hasVideo);
  // Showings per level since start (counted while videos are enabled).
  static std::map<std::string, int> m_LevelCount;

  engine::Node* GetRoot() const { return root_.get(); }
  bool IsVideoOffered() const { return videoOffered_; }
  int GetCountdown() const { return countdown_; }
  bool IsVideoFinished() const { return videoFinished_->load(); }
  UiFail* GetFail() const { return fail_.get(); }
  bool IsClosed() const { return closed_; }

 private:
  void GrantSteps();

  engine::RefPtr<engine::Node> root_;
  UiTarget target_;
  engine::Node* loVideo_ = nullptr;
  engine::Node* loAddSteps_ = nullptr;
  engine::Node* lb_ = nullptr;
  engine::Node* btnPlayVideo_ = nullptr;
  int countdown_ = 0;
  bool videoOffered_ = false;
  bool closed_ = false;
  bool exited_ = false;
  // Set by the host's video callback, possibly before PlayVideo returns.
  std::shared_ptr<std::atomic<bool>> videoFinished_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  LanguageSwitcher language_;
  std::unique_ptr<UiFail> fail_;
};
