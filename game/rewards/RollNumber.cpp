/*
 * Counts a label up or down to a new value in a straight line over time. The label itself carries
 * the schedule under one key, and its text is the only record of the starting value.
 */
#include "rewards/RollNumber.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* kKey = "RollNumber";
}

int RollNumber::Shown(const engine::Node* label) {
  std::string text;
  if (auto* t = dynamic_cast<const engine::ui::Text*>(label)) text = t->getString();
  else if (auto* l = dynamic_cast<const engine::Label*>(label)) text = l->getString();
  // atoi reads leading digits: "12/20" gives 12, and empty text gives 0.
  return std::atoi(text.c_str());
}

void RollNumber::Set(engine::Node* label, int value) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setString(std::to_string(value));
  else if (auto* l = dynamic_cast<engine::Label*>(label)) l->setString(std::to_string(value));
}

void RollNumber::StartByDuration(engine::Node* label, int to, float seconds) {
  if (label == nullptr) return;
  // The running roll stops first, or two would write to the label; the new one starts from the
  // value reached so far.
  label->unschedule(kKey);
  const int from = Shown(label);
  if (seconds <= 0.f || from == to) {
    Set(label, to);
    return;
  }
  auto elapsed = std::make_shared<float>(0.f);
  label->schedule(
      [label, from, to, seconds, elapsed](float dt) {
        *elapsed += dt;
        // Capped at 1 so the last tick lands exactly on the target: 100 to 200 over 0.5 s shows
        // 150 at 0.25 s.
        const float t = *elapsed >= seconds ? 1.f : *elapsed / seconds;
        Set(label, from + static_cast<int>(static_cast<float>(to - from) * t));
        if (t >= 1.f) label->unschedule(kKey);
      },
      kKey);
}
