#pragma once
// The lessons' spotlight: the whole screen dimmed but for one lit circle,
// with a bobbing hand at its centre. Built into a layer; the layer's touch
// listener (fixed priority -1, disabled at first) decides what passes.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
}  // namespace engine

class GuideSpotlight {
 public:
  static constexpr int kSegments = 360;

  GuideSpotlight();
  ~GuideSpotlight();
  GuideSpotlight(const GuideSpotlight&) = delete;
  GuideSpotlight& operator=(const GuideSpotlight&) = delete;

  // Adds the overlay and the hand to layer (both hidden) and a listener
  // whose handlers the caller sets.
  bool Build(engine::Node* layer);
  void Remove();
  // Clears the stencil, draws a lit circle at the world centre, and puts
  // the hand there, bobbing.
  void Light(const engine::Vec2& worldCentre, float radius);
  void Clear();
  void SetShown(bool shown);
  void HideHand();

  engine::Node* GetOverlay() const;
  engine::DrawNode* GetStencil() const { return stencil_.get(); }
  engine::Sprite* GetHand() const { return hand_.get(); }
  engine::EventListenerTouchOneByOne* GetListener() const { return listener_.get(); }

 private:
  engine::Node* layer_ = nullptr;
  engine::RefPtr<engine::DrawNode> stencil_;
  engine::RefPtr<engine::ClippingNode> clip_;
  engine::RefPtr<engine::Sprite> hand_;
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
