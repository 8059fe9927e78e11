/*
 * Carries one occurrence to its listeners: the base holds a type tag and the delivery state, and
 * the subclasses add the payload. Their constructors fix the type, so code holding an Event* can
 * check getType() before casting to the matching subclass. The stop flag and current target live
 * in the event itself and can change as it passes from listener to listener.
 */
#pragma once
// Events handed to listeners.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class Event : public Ref {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  explicit Event(Type type) : type_(type) {}
  Type getType() const { return type_; }
  // No further listener receives this event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // Node of the listener being called (scene-graph listeners), else null.
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* n) { currentTarget_ = n; }

 private:
  Type type_;
  // Nothing sets this back to false, so an event object sent again after being stopped is still
  // stopped.
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
  EventTouch() : Event(Type::TOUCH) {}
  EventCode getEventCode() const { return code_; }
  void setEventCode(EventCode c) { code_ = c; }
  const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(std::vector<Touch*> t) { touches_ = std::move(t); }

 private:
  EventCode code_ = EventCode::BEGAN;
  // Plain pointers, neither retained nor released here: the touches must outlive their use through
  // this event.
  std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
 public:
  enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_MENU, KEY_ENTER, KEY_SPACE, KEY_F12 };
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }

 private:
  std::string name_;
  // Untyped and not owned: sender and listener must agree on what it points to.
  void* userData_ = nullptr;
};

}  // namespace engine
