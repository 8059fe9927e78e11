#pragma once
// The map's colour masks: two sibling layers meet at each "<Seperator>";
// while a separator is on screen the two layers blend towards each other by
// where it stands, so one mask fades into the next as the map scrolls.
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"

class ColorGradual2 {
 public:
  struct Item {
    engine::RefPtr<engine::Node> separator;
    engine::RefPtr<engine::Node> before;
    engine::RefPtr<engine::Node> after;
  };
  // What a layer looked like before any blending.
  struct Start {
    engine::Color3B colour;
    uint8_t opacity = 255;
  };
  struct Blended {
    engine::Color3B beforeColour, afterColour;
    uint8_t beforeOpacity = 0, afterOpacity = 0;
  };

  void SetSeparatorName(const std::string& name) { m_SeparatorName = name; }
  void Init(engine::Node* container);
  void Refresh();

  // The two layers for a separator at l = its world y / visible height.
  // Always from the layers' start values, so scrolling back and forth
  // never drifts.
  static Blended Blend(const Start& before, const Start& after, float l);

 private:
  std::string m_SeparatorName = "<Seperator>";
  engine::Rect m_Screen;
  std::vector<Item> m_Items;
  std::map<engine::Node*, Start> m_Start;
};
