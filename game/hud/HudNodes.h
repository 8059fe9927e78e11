#pragma once
// Small helpers the level's windows share: breadth-first lookups under a
// root, texts, colours and click bindings.
#include <functional>
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}

namespace HudNodes {
engine::Node* Seek(engine::Node* root, const std::string& name);
void SetText(engine::Node* node, const std::string& text);
std::string GetText(const engine::Node* node);
// GetText(node) == text, without the copy.
bool HasText(const engine::Node* node, const std::string& text);
void SetTextColor(engine::Node* node, const engine::Color4B& color);
// False when the node is not a widget.
bool OnClick(engine::Node* node, std::function<void()> fn);
// The node's anchor point in world space.
engine::Vec2 WorldOf(const engine::Node* node);
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
}  // namespace HudNodes
