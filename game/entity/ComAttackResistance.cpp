/*
 * Loads a row of colour icons once, then shows and places those of the current colours. Setting
 * the colours rebuilds an ordered list and a matching set: the list drives the layout in Refresh,
 * the set answers Resists and filters repeats. Icons are looked up by colour name at construction,
 * and both placing and the hit pulse go through that map. A colour without an icon still counts as
 * resisted.
 */
#include "entity/ComAttackResistance.h"

#include <algorithm>
#include <map>

#include "common/InformationBox.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "entity/NodeFind.h"

namespace {
const char* const kColors[] = {"Red", "Green", "Blue", "Yellow", "Purple"};
}

struct ComAttackResistance::Impl {
  std::vector<std::string> list;
  std::set<std::string> set;
  engine::RefPtr<engine::Node> node;
  std::map<std::string, engine::RefPtr<engine::Node>> icons;
};

ComAttackResistance::ComAttackResistance() : impl_(std::make_unique<Impl>()) {
  engine::Node* node = engine::CSLoader::createNode(kLayout);
  if (node == nullptr) {
    InformationBox::Show(std::string("Attack resistance layout cannot be loaded: ") + kLayout);
    // An empty node stands in, so later code can use the node without a null check; it simply
    // yields no icons.
    node = engine::create<engine::Node>();
  }
  impl_->node = node;
  for (const char* color : kColors) {
    engine::Node* icon = NodeFind::FindNodeByNameBfs(node, color);
    // A missing icon is left out rather than stored as null, so Refresh can hide every entry
    // unchecked.
    if (icon != nullptr) impl_->icons[color] = icon;
  }
  Refresh();
}

ComAttackResistance::~ComAttackResistance() {
  if (impl_->node) impl_->node->removeFromParentAndCleanup(true);
}

void ComAttackResistance::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  if (owner != nullptr && impl_->node->getParent() != owner) {
    impl_->node->removeFromParentAndCleanup(false);
    owner->addChild(impl_->node.get());
  }
}

bool ComAttackResistance::IsKnownColor(const std::string& color) {
  return std::find(std::begin(kColors), std::end(kColors), color) != std::end(kColors);
}

float ComAttackResistance::IconX(int index, int count) {
  // Centres the row on x = 0. Three icons give (150 - 50) / 2 = 50 for the first, then 0 and -50;
  // a single icon sits at 0.
  return (kIconSpacing * static_cast<float>(count) - kIconSpacing) / 2.f - kIconSpacing * static_cast<float>(index);
}

void ComAttackResistance::SetColors(const std::vector<std::string>& colors) {
  impl_->list.clear();
  impl_->set.clear();
  for (const std::string& color : colors) {
    if (!IsKnownColor(color)) {
      InformationBox::Show("Unknown resistance colour: " + color);
      continue;
    }
    // The insert fails for a repeat, so a colour keeps the place of its first appearance.
    if (impl_->set.insert(color).second) impl_->list.push_back(color);
  }
  Refresh();
}

void ComAttackResistance::SetColors(const std::set<std::string>& colors) {
  // The copy is made before the set is cleared, so the result of GetColors() can be passed back
  // in.
  SetColors(std::vector<std::string>(colors.begin(), colors.end()));
}

const std::set<std::string>& ComAttackResistance::GetColors() const { return impl_->set; }
const std::vector<std::string>& ComAttackResistance::GetColorList() const { return impl_->list; }
bool ComAttackResistance::Resists(const std::string& color) const { return impl_->set.count(color) != 0; }
engine::Node* ComAttackResistance::GetNode() const { return impl_->node.get(); }

engine::Node* ComAttackResistance::GetIcon(const std::string& color) const {
  auto it = impl_->icons.find(color);
  return it == impl_->icons.end() ? nullptr : it->second.get();
}

void ComAttackResistance::Refresh() {
  // Hides everything first, so icons of colours no longer listed disappear.
  for (auto& [color, icon] : impl_->icons) icon->setVisible(false);
  const int n = static_cast<int>(impl_->list.size());
  for (int i = 0; i < n; ++i) {
    engine::Node* icon = GetIcon(impl_->list[i]);
    if (icon == nullptr) {
      InformationBox::Show("Attack resistance layout has no icon: " + impl_->list[i]);
      // The missing icon still counts in i and n, so its slot stays empty and the others keep
      // their places.
      continue;
    }
    icon->setVisible(true);
    icon->setPosition(IconX(i, n), 0.f);
  }
}

void ComAttackResistance::AttackByColor(const std::string& color) {
  engine::Node* icon = GetIcon(color);
  if (icon == nullptr) return;
  // Cuts off a pulse still running so that two do not scale the icon at once. The stopped one
  // never resets the z-order, but the new one does at its end.
  icon->stopAllActions();
  icon->setLocalZOrder(10);
  icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f), engine::ScaleTo::create(0.2f, 1.f),
                                           engine::CallFunc::create([icon] { icon->setLocalZOrder(0); })));
}
