#pragma once
// Process-wide objects, created on first use (thread-safe) and kept until the
// process ends. They are never destroyed, so no exit-time order can bite.
template <class T>
class Singleton {
 public:
  static T* GetInstance() {
    static T* instance = new T();
    return instance;
  }
};
