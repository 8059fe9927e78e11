/*
 * Gives the windows lookups, texts, colours and clicks that tolerate a missing part. A null node
 * or one of another type fails the dynamic_cast, so setters do nothing and getters give an empty
 * value.
 */
#include "hud/HudNodes.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

namespace HudNodes {
engine::Node* Seek(engine::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  // Most parts sought are the root's own children: look there before the
  // breadth-first walk, which would find them first too.
  if (root->getName() == name) return root;
  for (engine::Node* child : root->getChildren())
    if (child->getName() == name) return child;
  return engine::ui::Helper::seekNodeByName(root, name);
}

void SetText(engine::Node* node, const std::string& text) {
  // The first matching type wins. For a button the text goes into its title, which GetText does
  // not read back.
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
  else if (auto* b = dynamic_cast<engine::ui::Button*>(node)) b->setTitleText(text);
  else if (auto* l = dynamic_cast<engine::Label*>(node)) l->setString(text);
}

std::string GetText(const engine::Node* node) {
  if (auto* t = dynamic_cast<const engine::ui::Text*>(node)) return t->getString();
  if (auto* l = dynamic_cast<const engine::Label*>(node)) return l->getString();
  return {};
}

bool HasText(const engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<const engine::ui::Text*>(node)) return t->getString() == text;
  if (auto* l = dynamic_cast<const engine::Label*>(node)) return l->getString() == text;
  // A node without readable text counts as holding the empty string, which keeps the result equal
  // to comparing GetText.
  return text.empty();
}

void SetTextColor(engine::Node* node, const engine::Color4B& color) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setTextColor(color);
  else if (auto* l = dynamic_cast<engine::Label*>(node)) l->setTextColor(color);
}

// The widget is made touchable first. An empty function clears the click handler, and the result
// is still true.
bool OnClick(engine::Node* node, std::function<void()> fn) {
  auto* widget = dynamic_cast<engine::ui::Widget*>(node);
  if (widget == nullptr) return false;
  widget->setTouchEnabled(true);
  if (fn) widget->addClickEventListener([fn = std::move(fn)](engine::Ref*) { fn(); });
  else widget->addClickEventListener(nullptr);
  return true;
}

engine::Vec2 WorldOf(const engine::Node* node) {
  if (node == nullptr) return {};
  // The position is in the parent's space; a node without a parent has nothing to convert it, so
  // its position is returned as it is.
  return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern would be found at every position and the loop would not end.
  if (from.empty()) return;
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // replaced again: "a" to "aa" turns "a" into "aa" and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}
}  // namespace HudNodes
