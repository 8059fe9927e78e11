#pragma once
// Characters lower on the stage are drawn in front: every frame the owner's
// local z becomes minus its y, cut toward zero.
#include "entity/Entity.h"

class ComZOrder : public Component {
 public:
  void StartUpdateZOrder();
  void StopUpdateZOrder();
  void updateZOrder(float elapsed);
  static int ZOrderFor(float y) { return -static_cast<int>(y); }
};
