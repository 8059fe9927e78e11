#pragma once
// A small reward or cost view: a node with a layout "lo" and a label "txt".
#include <string>

#include "engine/Node.h"

class UiItem {
 public:
  void Init(engine::Node* node);
  void SetText(const std::string& text);
  engine::Node* GetNode() const { return m_Node.get(); }
  engine::Node* GetLayout() const { return m_Layout.get(); }
  engine::Node* GetLabel() const { return m_Label.get(); }

 private:
  engine::RefPtr<engine::Node> m_Node, m_Layout, m_Label;
};
