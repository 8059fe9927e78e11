/*
 * Binds the "lo" and "txt" nodes under a given node; without a text label there, SetText does
 * nothing.
 */
#include "worldmap/UiItem.h"

#include "engine/ui/Text.h"

void UiItem::Init(engine::Node* node) {
  m_Node = node;
  m_Layout = node != nullptr ? node->findChildByNameBreadthFirst("lo") : nullptr;
  m_Label = node != nullptr ? node->findChildByNameBreadthFirst("txt") : nullptr;
}

void UiItem::SetText(const std::string& text) {
  if (auto* label = dynamic_cast<engine::ui::Text*>(m_Label.get())) label->setString(text);
}
