#pragma once
// Draws the entity's bounding shapes and anchor points over it.
#include "engine/Ref.h"
#include "engine/DrawNode.h"
#include "entity/Entity.h"


class ComDebug : public Component {
 public:
  ComDebug();
  ~ComDebug() override;
  void Show();
  engine::DrawNode* GetDrawNode() const { return drawNode_.get(); }

 private:
  engine::RefPtr<engine::DrawNode> drawNode_;
};
