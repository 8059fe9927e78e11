/*
 * Counts a label's number towards a target, frame by frame, from a hidden child node found by its
 * tag. HolderOf finds or makes that child, StartByDuration sets up the roll, and Step writes each
 * value into the parent text through Show. Because Show also records the value, a new roll can
 * take over from the middle of an old one.
 */
#include "worldmap/NumberRoll.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"

namespace {
constexpr const char* kUpdateKey = "NumberRoll::update";
}

bool NumberRoll::init() {
  if (!engine::Node::init()) return false;
  setVisible(false);
  setTag(kTag);
  return true;
}

void NumberRoll::onEnter() {
  engine::Node::onEnter();
  // Picks an unfinished roll up again when the label comes back into the scene without its update;
  // the check avoids scheduling it twice.
  if (m_Rolling && !isScheduled(kUpdateKey)) schedule([this](float dt) { Step(dt); }, kUpdateKey);
}

NumberRoll* NumberRoll::HolderOf(engine::Node* label) {
  if (label == nullptr) return nullptr;
  if (auto* holder = dynamic_cast<NumberRoll*>(label->getChildByTag(kTag))) return holder;
  NumberRoll* holder = engine::create<NumberRoll>();
  if (holder != nullptr) label->addChild(holder);
  return holder;
}

void NumberRoll::Show(long value) {
  m_Shown = value;
  if (auto* text = dynamic_cast<engine::ui::Text*>(getParent())) text->setString(std::to_string(value));
}

void NumberRoll::SetShown(engine::Node* label, long value) {
  NumberRoll* holder = HolderOf(label);
  if (holder == nullptr) return;
  holder->m_Rolling = false;
  holder->unschedule(kUpdateKey);
  // The callback of a roll cut short here is dropped without being called.
  holder->m_Finished = nullptr;
  holder->Show(value);
}

bool NumberRoll::GetShown(const engine::Node* label, long& value) {
  auto* holder = label != nullptr ? dynamic_cast<NumberRoll*>(label->getChildByTag(kTag)) : nullptr;
  if (holder == nullptr) return false;
  value = holder->m_Shown;
  return true;
}

NumberRoll* NumberRoll::StartByDuration(engine::Node* label, long target, float duration, std::function<void()> finished) {
  long from = target;
  const bool known = GetShown(label, from);
  NumberRoll* holder = HolderOf(label);
  if (holder == nullptr) return nullptr;
  if (!known) holder->m_Shown = target;
  holder->m_Start = holder->m_Shown;
  holder->m_Target = target;
  holder->m_Duration = duration;
  holder->m_Elapsed = 0.f;
  holder->m_Finished = std::move(finished);
  holder->m_Rolling = true;
  // With no duration the target is shown and the callback has already run when this returns.
  if (duration <= 0.f) {
    holder->Step(0.f);
    return holder;
  }
  holder->schedule([holder](float dt) { holder->Step(dt); }, kUpdateKey);
  return holder;
}

void NumberRoll::Step(float dt) {
  if (!m_Rolling) return;
  m_Elapsed += dt;
  const float t = m_Duration > 0.f ? std::min(m_Elapsed / m_Duration, 1.f) : 1.f;
  // From 100 to 200 over 2 seconds, 0.5 seconds in gives t = 0.25 and shows 125. Fractions are cut
  // off towards zero.
  Show(m_Start + static_cast<long>(static_cast<double>(m_Target - m_Start) * static_cast<double>(t)));
  if (t < 1.f) return;
  m_Rolling = false;
  unschedule(kUpdateKey);
  // Moved out before the call, since the callback may start a new roll on this label and set
  // m_Finished again.
  auto done = std::move(m_Finished);
  m_Finished = nullptr;
  if (done) done();
}
