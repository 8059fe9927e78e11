#pragma once
// Shows its children only inside (or, inverted, outside) a stencil node's
// shape: DrawNode polygons and sprite pictures (alpha-tested).
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  bool init() override;
  bool init(Node* stencil);
  ~ClippingNode() override;

  Node* getStencil() const { return stencil_.get(); }
  void setStencil(Node* stencil);
  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  // 0..1; sprite texels with alpha at or below it do not count. 1: none cut.
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }

  void onEnter() override;
  void onExit() override;
  void visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState) override;

 private:
  RefPtr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1.f;
};

}  // namespace engine
