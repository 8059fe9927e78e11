#pragma once
// Base of every component. An entity owns its components (shared
// ownership, one per run-time type); the component keeps a plain pointer
// back to its owner, set on attachment.
template <class TOwner>
class ComponentBase {
 public:
  virtual ~ComponentBase() = default;
  virtual void OnAttached(TOwner* owner) { owner_ = owner; }
  // The entity never detaches a component during its life.
  virtual void OnDeattached() {}

  TOwner* GetOwner() const { return owner_; }

 protected:
  TOwner* owner_ = nullptr;
};
