#pragma once
// One finger (or the mouse) on the screen, in design coordinates.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
 public:
  Touch() = default;
  int getId() const { return id_; }
  // Where the finger is now / was on the previous event / first touched.
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

  // Used by the dispatcher: a new touch starts at p; a move goes to p.
  void setTouchInfo(int id, const Vec2& p, bool start);

 private:
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

}  // namespace engine
