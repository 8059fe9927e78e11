/*
 * Plays dialogue lines in a loop of calls: Show2 opens the box for the current line, a tap leads
 * to OnClickNarration, and that moves the index on and queues the next Show2. Show2 with no line
 * left calls the finish callback, also for an empty list.
 */
#include "guide/CtrlDialogue.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

CtrlDialogue::CtrlDialogue() : alive_(std::make_shared<bool>(true)) {}

CtrlDialogue::~CtrlDialogue() { *alive_ = false; }

void CtrlDialogue::Show2() {
  if (index_ >= items_.size()) {
    if (finished_) finished_();
    return;
  }
  const DialogueItem& item = items_[index_];
  const std::string text = Singleton<Multilanguage>::GetInstance()->GetString(item.textId, "");
  if (!narration_) narration_ = std::make_unique<UiNarration>();
  narration_->SetClickCallback([this] { OnClickNarration(); });
  if (!narration_->Create()) {
    // Without its box a line cannot be read: go on as if it was tapped.
    OnClickNarration();
    return;
  }
  // The size is in bytes: 100 bytes type out in 2 seconds, and multi-byte characters take longer
  // each.
  TextTypewrite::StartByDuration(narration_->GetText(), text, static_cast<float>(text.size()) / kBytesPerSecond);
  narration_->GetRoot()->stopAllActions();
  PopupHelper::Popup(narration_->GetMask(), narration_->GetPanel());
  Singleton<Audio>::GetInstance()->Play("NarrationShow");
  narration_->SetDisplayFlag(item.type);
}

void CtrlDialogue::OnClickNarration() {
  if (narration_) narration_->Pupdown();
  ++index_;
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  std::shared_ptr<bool> alive = alive_;
  // The scene owns the queued action and may outlive this object, so the copied flag is tested
  // before any member is touched.
  auto next = [this, alive] {
    if (*alive) Show2();
  };
  if (scene == nullptr) {
    next();
    return;
  }
  scene->runAction(engine::Sequence::create(engine::DelayTime::create(kGap), engine::CallFunc::create(next)));
}

void CtrlDialogue::Stop() {
  *alive_ = false;
  // A fresh flag lets later lines run, while pending ones still hold the old, cleared one.
  alive_ = std::make_shared<bool>(true);
  if (narration_ && narration_->GetRoot() != nullptr) narration_->Pupdown();
  items_.clear();
  index_ = 0;
}
