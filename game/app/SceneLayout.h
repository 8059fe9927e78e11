#pragma once
// Layouts that fill the screen: sized to the visible area, then laid out
// (percent positions, alignments and margins follow the screen's shape).
#include <string>

namespace engine {
class Node;
}

class SceneLayout {
 public:
  // Null when the layout file is missing or damaged.
  static engine::Node* LoadLayer(const std::string& csbFile);
  // The same two steps on a node already made; returns it (null stays null).
  static engine::Node* Layout(engine::Node* node);
};
