#pragma once
// Small pieces the growth screens share: finding layout nodes, setting and
// reading label texts whatever widget holds them, the fades the stations
// and forms use, and custom-event listeners that go away with their owner.
#include <functional>
#include <string>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class Node;
}  // namespace engine

class GrowthUiHelper {
 public:
  // Tag of the station and form fades: a newer fade replaces an older one.
  static constexpr int kFadeTag = 1234;

  // Breadth first from root, root included; null for a null root.
  static engine::Node* Find(engine::Node* root, const std::string& name);
  // Text widgets, labels and button titles.
  static void SetText(engine::Node* node, const std::string& text);
  static std::string GetText(const engine::Node* node);
  // The current language's text, the key itself when there is none.
  static std::string Localised(const std::string& key);
  static void PlaySound(const std::string& id);
  static void Dispatch(const std::string& eventName);
  // A widget's click; false when the node is not a widget.
  static bool BindClick(engine::Node* node, std::function<void()> handler);
  static void SetEnabled(engine::Node* node, bool enabled);
  // Stop the running fade, show, fade to 255 in 0.5 s.
  static void FadeIn(engine::Node* node);
  // Stop the running fade, fade to 0 in 0.5 s, then hide.
  static void FadeOut(engine::Node* node);
  // Visible and opacity at once (stopping a running fade).
  static void ShowAt(engine::Node* node, bool visible, int opacity);
  // The node's position in world coordinates.
  static engine::Vec2 WorldPosition(const engine::Node* node);
};

// Custom-event listeners removed when this goes away.
class GrowthListeners {
 public:
  GrowthListeners() = default;
  ~GrowthListeners();
  GrowthListeners(const GrowthListeners&) = delete;
  GrowthListeners& operator=(const GrowthListeners&) = delete;

  void Listen(const std::string& eventName, std::function<void()> handler);
  void Clear();

 private:
  std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
};
