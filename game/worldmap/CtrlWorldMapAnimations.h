#pragma once
// The map's looping decorations: nodes whose properties name an animation
// layout play its "Show" clip forever; far-off ones leave the scene graph
// (culling) and come back when they near the screen. Leaving the map takes
// them out, entering puts them back.
#include <string>
#include <vector>

#include "board/NodeInvisibilityCulling.h"
#include "engine/Node.h"

class CtrlWorldMapAnimations {
 public:
  void Init(engine::Node* panel);
  void onEnter();
  void onExit();
  void CullInvisibility();

  size_t GetAnimationCount() const { return m_Parents.size(); }
  NodeInvisibilityCulling& GetCulling() { return m_Culling; }
  // ".csb" is added when the property does not name one.
  static std::string CsbPath(const std::string& value);

 private:
  struct Entry {
    engine::RefPtr<engine::Node> node;
    engine::RefPtr<engine::Node> parent;  // where it is put back
  };
  std::vector<Entry> m_Parents;
  NodeInvisibilityCulling m_Culling;
};
