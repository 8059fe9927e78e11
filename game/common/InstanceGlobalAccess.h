#pragma once
// The one live instance of a scene-bound class. The class registers itself in
// its init and clears the holder in its destructor; this never creates.
template <class T>
class InstanceGlobalAccess {
 public:
  static T* GetInstance() { return instance_; }
  static void SetInstance(T* instance) { instance_ = instance; }
  // Clears only when the holder still names this instance, so a newer
  // instance registered before the old one dies stays reachable.
  static void ClearInstance(T* instance) {
    if (instance_ == instance) instance_ = nullptr;
  }
  static void ClearInstance() { instance_ = nullptr; }

 private:
  static inline T* instance_ = nullptr;
};
