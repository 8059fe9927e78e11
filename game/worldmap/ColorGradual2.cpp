/*
 * Blends the two layers on either side of a separator as it moves over the screen. Init records
 * each layer's starting colour and opacity, and Refresh computes from those records instead of the
 * current values, so repeated calls do not drift. Calling Init again records whatever the layers
 * show at that moment.
 */
#include "worldmap/ColorGradual2.h"

#include "engine/Director.h"

void ColorGradual2::Init(engine::Node* container) {
  m_Items.clear();
  m_Start.clear();
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  m_Screen = engine::Rect(0, 0, visible.width, visible.height);
  if (container == nullptr) return;
  const auto& children = container->getChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i]->getName() != m_SeparatorName) continue;
    // A separator at either end has a layer on one side only and is skipped.
    if (i == 0 || i + 1 >= children.size()) continue;
    Item item{children[i], children[i - 1], children[i + 1]};
    // A layer between two separators belongs to two items; emplace keeps its first record.
    for (engine::Node* layer : {item.before.get(), item.after.get()})
      m_Start.emplace(layer, Start{layer->getColor(), layer->getOpacity()});
    m_Items.push_back(std::move(item));
  }
}

// l is the separator's height as a share of the screen, 0 at the bottom and 1 at the top. With
// before 100, after 200 and l 0.25, the first becomes 100 + 100 * 0.75 = 175 and the second 200 -
// 100 * 0.25 = 175, so the layers meet in one colour.
ColorGradual2::Blended ColorGradual2::Blend(const Start& before, const Start& after, float l) {
  const float m = 1.f - l;
  auto toward = [](uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t));
  };
  auto back = [](uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<float>(from) - (static_cast<float>(from) - static_cast<float>(to)) * t));
  };
  Blended out;
  out.beforeColour = engine::Color3B(toward(before.colour.r, after.colour.r, m), toward(before.colour.g, after.colour.g, m),
                                     toward(before.colour.b, after.colour.b, m));
  out.beforeOpacity = toward(before.opacity, after.opacity, m);
  out.afterColour = engine::Color3B(back(after.colour.r, before.colour.r, l), back(after.colour.g, before.colour.g, l),
                                    back(after.colour.b, before.colour.b, l));
  out.afterOpacity = back(after.opacity, before.opacity, l);
  return out;
}

void ColorGradual2::Refresh() {
  for (Item& item : m_Items) {
    engine::Node* parent = item.separator->getParent();
    if (parent == nullptr) continue;
    const engine::Vec2 world = parent->convertToWorldSpace(item.separator->getPosition());
    // Layers of a separator outside the screen keep the values they were last given.
    if (!m_Screen.containsPoint(world)) continue;
    const Blended b = Blend(m_Start[item.before.get()], m_Start[item.after.get()], world.y / m_Screen.size.height);
    item.before->setColor(b.beforeColour);
    item.before->setOpacity(b.beforeOpacity);
    item.after->setColor(b.afterColour);
    item.after->setOpacity(b.afterOpacity);
    return;  // only the first separator on screen
  }
}
