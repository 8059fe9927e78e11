/*
 * Null-tolerant helpers through which the growth screens touch their nodes, plus an owner for
 * custom-event listeners. Text and click calls find out by dynamic_cast what a node really is, so
 * callers can pass whatever the layout lookup returned, and an unsuitable node is ignored. The
 * three visibility calls share one action tag, which keeps at most one of their fades alive on a
 * node. Listeners are held by reference until their owner clears them or is destroyed.
 */
#include "growth/GrowthUiHelper.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

engine::Node* GrowthUiHelper::Find(engine::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  if (root->getName() == name) return root;
  return root->findChildByNameBreadthFirst(name);
}

void GrowthUiHelper::SetText(engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
  else if (auto* l = dynamic_cast<engine::Label*>(node)) l->setString(text);
  else if (auto* b = dynamic_cast<engine::ui::Button*>(node)) b->setTitleText(text);
}

std::string GrowthUiHelper::GetText(const engine::Node* node) {
  if (auto* t = dynamic_cast<const engine::ui::Text*>(node)) return t->getString();
  if (auto* l = dynamic_cast<const engine::Label*>(node)) return l->getString();
  if (auto* b = dynamic_cast<const engine::ui::Button*>(node)) return b->getTitleText();
  return std::string();
}

// Returning the key for a missing text leaves something visible on screen instead of an empty
// label.
std::string GrowthUiHelper::Localised(const std::string& key) {
  const Multilanguage* texts = Singleton<Multilanguage>::GetInstance();
  if (!texts->HasKey(key)) return key;
  return texts->GetString(key, key);
}

void GrowthUiHelper::PlaySound(const std::string& id) { Singleton<Audio>::GetInstance()->Play(id); }

void GrowthUiHelper::Dispatch(const std::string& eventName) {
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}

bool GrowthUiHelper::BindClick(engine::Node* node, std::function<void()> handler) {
  auto* widget = dynamic_cast<engine::ui::Widget*>(node);
  if (widget == nullptr) return false;
  widget->addClickEventListener([handler = std::move(handler)](engine::Ref*) { handler(); });
  return true;
}

void GrowthUiHelper::SetEnabled(engine::Node* node, bool enabled) {
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setEnabled(enabled);
}

// The fade starts from the opacity the node has now, so interrupting a fade-out at half opacity
// brightens from there without a jump. The node is made visible first because a finished FadeOut
// leaves it hidden.
void GrowthUiHelper::FadeIn(engine::Node* node) {
  if (node == nullptr) return;
  node->stopActionByTag(kFadeTag);
  node->setVisible(true);
  auto* fade = engine::FadeTo::create(0.5f, 255);
  fade->setTag(kFadeTag);
  node->runAction(fade);
}

void GrowthUiHelper::FadeOut(engine::Node* node) {
  if (node == nullptr) return;
  node->stopActionByTag(kFadeTag);
  // Hide belongs to the tagged sequence: stopping the tag cancels it too, so a FadeIn begun
  // halfway is not hidden afterwards.
  auto* fade = engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::Hide::create());
  fade->setTag(kFadeTag);
  node->runAction(fade);
}

void GrowthUiHelper::ShowAt(engine::Node* node, bool visible, int opacity) {
  if (node == nullptr) return;
  node->stopActionByTag(kFadeTag);
  node->setVisible(visible);
  // The cast keeps only the low 8 bits, so opacity must lie in 0 to 255; 256 would become 0.
  node->setOpacity(static_cast<uint8_t>(opacity));
}

engine::Vec2 GrowthUiHelper::WorldPosition(const engine::Node* node) {
  if (node == nullptr) return engine::Vec2();
  if (node->getParent() == nullptr) return node->getPosition();
  // A node's position is given in its parent's space, so the parent does the conversion; without a
  // parent it is taken as it is.
  return node->getParent()->convertToWorldSpace(node->getPosition());
}

GrowthListeners::~GrowthListeners() { Clear(); }

void GrowthListeners::Listen(const std::string& eventName, std::function<void()> handler) {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  engine::EventListenerCustom* listener =
      dispatcher->addCustomEventListener(eventName, [handler = std::move(handler)](engine::EventCustom*) { handler(); });
  if (listener != nullptr) listeners_.emplace_back(listener);
}

void GrowthListeners::Clear() {
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  for (auto& listener : listeners_) {
    // A listener may already have left the dispatcher by another way; the held reference keeps it
    // valid to ask.
    if (listener->isRegistered()) dispatcher->removeEventListener(listener.get());
  }
  listeners_.clear();
}
