#pragma once
// A dynamic_cast for the scene graph's hot paths (building layouts, walking
// a HUD for its texts). A failing dynamic_cast walks the class chain and
// compares type names; whether a dynamic type converts to T never changes,
// so the answer is remembered per dynamic type. Safe from any thread: a
// slot is claimed once with a compare-exchange, and a full table just asks
// dynamic_cast again.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

template <class T, class From>
bool convertsTo(const From* object) {
  // type_info objects are at least pointer-aligned: bit 0 carries the answer.
  static std::atomic<uintptr_t> slots[64];
  const std::type_info* type = &typeid(*object);
  const auto key = reinterpret_cast<uintptr_t>(type);
  size_t i = (key >> 4) & 63u;
  for (size_t probe = 0; probe < 64; ++probe, i = (i + 1) & 63u) {
    uintptr_t seen = slots[i].load(std::memory_order_acquire);
    if (seen == 0) {
      const uintptr_t fresh = key | (dynamic_cast<const T*>(object) != nullptr ? 1u : 0u);
      if (slots[i].compare_exchange_strong(seen, fresh, std::memory_order_acq_rel)) return (fresh & 1u) != 0;
      // Another thread took the slot meanwhile: read what it wrote.
    }
    if ((seen & ~uintptr_t{1}) == key) return (seen & 1u) != 0;
  }
  return dynamic_cast<const T*>(object) != nullptr;
}

}  // namespace detail

// dynamic_cast<T*>(node) for classes that derive from From without virtual
// inheritance (every node class does).
template <class T, class From>
T* nodeCast(From* object) {
  static_assert(std::is_base_of_v<From, T>, "nodeCast converts down a node class chain");
  if (object == nullptr) return nullptr;
  return detail::convertsTo<std::remove_const_t<T>>(static_cast<const From*>(object)) ? static_cast<T*>(object) : nullptr;
}

}  // namespace engine
