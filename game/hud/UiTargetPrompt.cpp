/*
 * Fills a banner with the level's targets and, for the level's own prompt, moves it across the
 * screen. UiTargetPrompt does the filling; UiTargetPromptGame wraps it with movement and a touch
 * listener. Init has to precede Show. The timed run and a tap both end in OnFinished, which
 * dispatches "OnTargetPromptFinished" and removes the banner.
 */
#include "hud/UiTargetPrompt.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "hud/HudNodes.h"

void UiTargetPrompt::Init(engine::Node* node) {
  root_ = HudNodes::Seek(node, "TargetPrompt");
  target_.Init(root_);
  language_.Init(root_);
}

// The order matters: arranging writes the full counts, then the refresh replaces them with what
// remains and sets the finish flags, without pulses or sounds.
void UiTargetPrompt::RefreshUi() {
  target_.ArrangeCurrentTargets();
  target_.Refresh();
  language_.Refresh();
}

// OnFinished clears the pointer after removing the listener, so it is not removed twice; here it
// covers a prompt destroyed before it ended.
UiTargetPromptGame::~UiTargetPromptGame() {
  if (listener_ != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

void UiTargetPromptGame::Init(engine::Node* node) {
  prompt_.Init(node);
  prompt_.RefreshUi();
  engine::Node* root = prompt_.GetRoot();
  if (root == nullptr) return;
  listener_ = engine::EventListenerTouchOneByOne::create();
  // The tap also reaches what lies beneath the banner.
  listener_->setSwallowTouches(false);
  // Claiming the touch is what makes onTouchEnded arrive. The position is not tested, so a tap
  // beside the banner counts too.
  listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  listener_->onTouchMoved = [](engine::Touch*, engine::Event*) {};
  listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { OnTouchEnded(); };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, root);
}

// The run takes 4.9 seconds: 0.5 waiting off the left edge, 0.2 in, 4 at the centre, 0.2 out. On a
// screen 720 wide, x goes from -400 to 360 to 1120.
void UiTargetPromptGame::Show() {
  engine::Node* root = prompt_.GetRoot();
  if (root == nullptr) return;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const float y = root->getPositionY();
  root->setPosition(-400.f, y);
  root->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.5f), engine::MoveTo::create(0.2f, {visible.width / 2, y}), engine::DelayTime::create(4.f),
      engine::MoveTo::create(0.2f, {visible.width + 400.f, y}), engine::CallFunc::create([this] { OnFinished(); })));
}

void UiTargetPromptGame::OnTouchEnded() {
  if (finished_) return;
  Leave();
}

void UiTargetPromptGame::Leave() {
  engine::Node* root = prompt_.GetRoot();
  if (root == nullptr) return;
  // Cancels the timed run along with its closing callback; its remaining moves would otherwise
  // pull against the one below. The banner leaves from wherever it is at that moment.
  root->stopAllActions();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  root->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, {visible.width + 400.f, root->getPositionY()}),
                                           engine::CallFunc::create([this] { OnFinished(); })));
}

void UiTargetPromptGame::DispatchEvent() {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("OnTargetPromptFinished");
}

void UiTargetPromptGame::OnFinished() {
  // A tap and the timer may both end the prompt; the guide hears it once.
  if (finished_) return;
  // Set before the event goes out, so a handler that calls back in meets the guard above.
  finished_ = true;
  if (listener_ != nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    listener_ = nullptr;
  }
  DispatchEvent();
  // Removal runs as an action of its own, so the banner is not taken away inside the callback of
  // its own sequence.
  if (engine::Node* root = prompt_.GetRoot()) root->runAction(engine::RemoveSelf::create());
}
