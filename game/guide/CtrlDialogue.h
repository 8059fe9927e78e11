#pragma once
// Shows a guide step's dialogue lines one after another in the narration
// box: each tap closes the box, and the next line opens half a second
// later. After the last line the finish callback runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guide/UiNarration.h"

struct DialogueItem {
  std::string textId;  // localisation key
  std::string type;    // the narration box's display flag (the speaker)
};

class CtrlDialogue {
 public:
  static constexpr float kBytesPerSecond = 50.f;
  static constexpr float kGap = 0.5f;

  CtrlDialogue();
  ~CtrlDialogue();

  void SetFinishCallback(std::function<void()> callback) { finished_ = std::move(callback); }
  void SetItems(std::vector<DialogueItem> items) {
    items_ = std::move(items);
    index_ = 0;
  }
  void Show2();
  void OnClickNarration();
  // Stops waiting for a line: the box goes, nothing more is shown.
  void Stop();

  size_t GetIndex() const { return index_; }
  bool IsShowing() const { return narration_ != nullptr && narration_->GetRoot() != nullptr; }
  UiNarration* GetNarration() const { return narration_.get(); }

 private:
  std::function<void()> finished_;
  std::vector<DialogueItem> items_;
  size_t index_ = 0;
  std::unique_ptr<UiNarration> narration_;
  // Cleared when the dialogue goes, so a pending next line is dropped.
  std::shared_ptr<bool> alive_;
};
