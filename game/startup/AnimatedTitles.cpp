/*
 * Plays two title clips from one layout and moves on by taps. init loads the layout and its
 * timeline, prepares the hint and binds the tap region; Start plays the first clip, and the clips'
 * end callbacks and Click then advance m_State between them. The finish callback runs from the
 * last accepted tap.
 */
#include "startup/AnimatedTitles.h"

#include "common/InformationBox.h"
#include "common/UiTrace.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Timeline.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

AnimatedTitles* AnimatedTitles::create() { return engine::create<AnimatedTitles>(); }

bool AnimatedTitles::init() {
  if (!engine::Node::init()) return false;
  setName("AnimatedTitles");
  m_Layout = engine::CSLoader::createNode(kLayoutFile);
  m_Timeline = m_Layout != nullptr ? engine::CSLoader::createTimeline(kLayoutFile) : nullptr;
  if (m_Layout == nullptr || m_Timeline == nullptr) {
    InformationBox::Show(std::string("找不到动画文件。File：") + kLayoutFile);
    return false;
  }
  m_Layout->runAction(m_Timeline);
  addChild(m_Layout);
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  // Centres the layout in the visible area: an origin of (0, 0) and a size of 720 x 1280 give
  // (360, 640).
  m_Layout->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));

  m_Hint = engine::ui::Helper::seekNodeByName(m_Layout, "Hint");
  if (m_Hint != nullptr) {
    m_HintTimeline = engine::CSLoader::createTimeline(kHintCsb);
    if (m_HintTimeline != nullptr) {
      m_Hint->runAction(m_HintTimeline);
      m_HintTimeline->play("Show", true);
    } else {
      InformationBox::Show(std::string("找不到动画文件。File：") + kHintCsb);
    }
    // The hint's clip already loops, but the hint stays hidden until a title card waits for a tap.
    m_Hint->setVisible(false);
  } else {
    InformationBox::Show(std::string("找不到节点。Name：Hint (") + kLayoutFile + ")");
  }
  auto* region = dynamic_cast<engine::ui::Widget*>(engine::ui::Helper::seekNodeByName(m_Layout, "ClickRegion"));
  if (region != nullptr) {
    region->setTouchEnabled(true);
    region->addClickEventListener([this](engine::Ref*) { Click(); });
  } else {
    InformationBox::Show(std::string("找不到节点。Name：ClickRegion (") + kLayoutFile + ")");
  }
  m_Switcher.Init(m_Layout);
  m_Switcher.Refresh();
  return true;
}

void AnimatedTitles::onEnter() {
  engine::Node::onEnter();
  UiTrace::OpenOf(*this);
}

void AnimatedTitles::Start() {
  m_State = 1;
  auto waitForTap = [this](int state) {
    m_State = state;
    if (m_Hint != nullptr) m_Hint->setVisible(true);
  };
  // Both end callbacks are set before the first clip plays, so neither ending can be missed.
  m_Timeline->setAnimationEndCallFunc("Show", [waitForTap] { waitForTap(2); });
  m_Timeline->setAnimationEndCallFunc("Show2", [waitForTap] { waitForTap(4); });
  // A layout without its clips still lets the player through.
  if (!m_Timeline->play("Show", false)) waitForTap(2);
}

void AnimatedTitles::Click() {
  if (m_State == 2) {
    m_State = 3;
    if (m_Hint != nullptr) m_Hint->setVisible(false);
    // If "Show2" cannot play, no end callback will come, so the same tap goes 2 -> 3 -> 4 and the
    // next one finishes.
    if (!m_Timeline->play("Show2", false)) {
      m_State = 4;
      if (m_Hint != nullptr) m_Hint->setVisible(true);
    }
  } else if (m_State == 4) {
    // Set before the callback, so a further tap finds state 5 and cannot run m_Finish twice.
    m_State = 5;
    if (m_Finish) m_Finish();
  }
}
