/*
 * Colours map nodes by their height on screen. Init pairs each location with the nearest colour
 * node on either side, AddTinted attaches further nodes to a location by name, and Refresh
 * recolours them all from the current positions. Init must come first, since it drops earlier
 * items along with their attached nodes and takes the screen size that Refresh uses.
 */
#include "worldmap/ColorGradual.h"

#include <cmath>

#include "engine/Director.h"

void ColorGradual::Init(engine::Node* container) {
  m_Items.clear();
  m_ByName.clear();
  m_Visible = engine::Director::getInstance()->getVisibleSize();
  if (container == nullptr) return;
  const auto& children = container->getChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::Node* child = children[i];
    if (child->getName() == m_ColorName) continue;
    Item item;
    item.location = child;
    // Walks from i - 1 down to 0 and stops at the nearest colour. In the order C1, A, B, C2 both A
    // and B get C1 before and C2 after.
    for (size_t b = i; b-- > 0;) {
      if (children[b]->getName() == m_ColorName) {
        item.before = children[b];
        break;
      }
    }
    for (size_t a = i + 1; a < children.size(); ++a) {
      if (children[a]->getName() == m_ColorName) {
        item.after = children[a];
        break;
      }
    }
    // A location without a colour on both sides has nothing to blend.
    if (!item.before || !item.after) continue;
    // Holds an index into m_Items, so items must keep their order. Of two locations with one name,
    // the later takes the entry and receives what AddTinted adds.
    m_ByName[child->getName()] = m_Items.size();
    m_Items.push_back(std::move(item));
  }
}

bool ColorGradual::AddTinted(const std::string& locationName, engine::Node* node) {
  auto it = m_ByName.find(locationName);
  if (it == m_ByName.end() || node == nullptr) return false;
  m_Items[it->second].tinted.emplace_back(node);
  return true;
}

engine::Color3B ColorGradual::Blend(const engine::Color3B& before, const engine::Color3B& after, float y, float height) {
  if (y >= height) return before;
  if (y <= 0.f || height <= 0.f) return after;
  // With before 100, after 200, y 250 and height 1000, t is 0.25 and the channel is 200 - 100 *
  // 0.25 = 175.
  const float t = y / height;
  auto channel = [t](uint8_t b, uint8_t a) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(a) - (static_cast<float>(a) - static_cast<float>(b)) * t));
  };
  return engine::Color3B(channel(before.r, after.r), channel(before.g, after.g), channel(before.b, after.b));
}

void ColorGradual::Refresh() {
  const float height = m_Visible.height;
  const float middle = height / 2.f;
  for (Item& item : m_Items) {
    engine::Node* parent = item.location->getParent();
    if (parent == nullptr) continue;
    const float y = parent->convertToWorldSpace(item.location->getPosition()).y;
    // Far-off locations keep their colour until they come near.
    if (std::fabs(y - middle) > 2.f * height) continue;
    const engine::Color3B colour = Blend(item.before->getColor(), item.after->getColor(), y, height);
    for (auto& node : item.tinted) node->setColor(colour);
    item.location->setColor(colour);
  }
}
