#pragma once
// Tints parts of the map by where they stand on screen: each location node
// between two "<Color>" siblings blends from the colour before it (at or
// above the top of the screen) to the colour after it (at or below the
// bottom), so the map's light changes as it scrolls.
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"

class ColorGradual {
 public:
  struct Item {
    engine::RefPtr<engine::Node> location;
    std::vector<engine::RefPtr<engine::Node>> tinted;
    engine::RefPtr<engine::Node> before;
    engine::RefPtr<engine::Node> after;
  };

  void SetColorNodeName(const std::string& name) { m_ColorName = name; }
  void Init(engine::Node* container);
  // Adds a node to the item whose location node has that name; false when
  // there is none.
  bool AddTinted(const std::string& locationName, engine::Node* node);
  void Refresh();

  // The colour of a location at world height y on a screen H high.
  static engine::Color3B Blend(const engine::Color3B& before, const engine::Color3B& after, float y, float height);

  const std::vector<Item>& GetItems() const { return m_Items; }

 private:
  std::string m_ColorName = "<Color>";
  engine::Size m_Visible;
  std::vector<Item> m_Items;
  std::map<std::string, size_t> m_ByName;
};
