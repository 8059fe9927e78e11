/*
 * Steps the actions attached to nodes, once for each update() call. A node carries a pointer to
 * its entry and the serial of the manager that made it, so finding an entry needs no search, and a
 * bitmap lets update() skip entries without work. While updating_ is above zero, removals only
 * empty slots or mark entries dead, because a loop further up the stack may be standing on them.
 * compact() clears both away once the outermost pass ends.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// Ties one target to its list. The list holds a reference on each action but none on the target,
// so forgetTarget() has to cut the link before the node goes away.
struct ActionManager::Entry {
  Node* target = nullptr;
  // Null slots are actions removed while the manager was running them.
  std::vector<Action*> actions;
  bool paused = false;
  bool alive = true;
  bool holes = false;
  size_t index = 0;  // in entries_
};

namespace {
void setBit(std::vector<uint64_t>& bits, size_t i) {
  // The upper part of the index picks the word and the low six bits the bit: index 70 is bit 6 of
  // word 1. The vector grows on demand, whereas clearBit() needs the word to exist already.
  if (bits.size() <= (i >> 6)) bits.resize((i >> 6) + 1, 0);
  bits[i >> 6] |= uint64_t{1} << (i & 63);
}
void clearBit(std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
// Incremented before use, so the first manager gets 1 and the 0 that forgetTarget() writes into a
// node stands for no manager.
uint32_t g_nextSerial = 0;
}  // namespace

ActionManager::ActionManager() : serial_(++g_nextSerial) {}

ActionManager::~ActionManager() {
  for (Entry* e : entries_) {
    for (Action* a : e->actions)
      if (a) a->release();
    delete e;
  }
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
  // The serial is checked before the pointer is used: a node may still carry an entry of a manager
  // that has been destroyed, as happens when the director is reset.
  if (target == nullptr || target->actionManagerSerial_ != serial_) return nullptr;
  return static_cast<Entry*>(target->actionEntry_);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) return;
  Entry* e = find(target);
  if (e == nullptr) {
    e = new Entry;
    e->target = target;
    // Only a new entry takes the caller's flag. On a target that already has one, the action
    // follows the entry's present pause state.
    e->paused = paused;
    e->index = entries_.size();
    entries_.push_back(e);
    target->actionEntry_ = e;
    target->actionManagerSerial_ = serial_;
    ++alive_;
    target->hadActions_ = true;
  }
  if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
    logError("engine", "runAction: the action is already running on this node");
    return;
  }
  action->retain();
  e->actions.push_back(action);
  // update() may have cleared this bit when the list ran empty, so it is set for each added action
  // and not just for a new entry.
  setBit(busy_, e->index);
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  Node* target = action->getOriginalTarget();
  Entry* e = find(target);
  if (e == nullptr) return;
  auto it = std::find(e->actions.begin(), e->actions.end(), action);
  if (it == e->actions.end()) return;
  if (updating_ > 0) {
    *it = nullptr;
    markHoles(e);
  } else {
    e->actions.erase(it);
  }
  // The action has left the list before stop() runs, so code reached from there cannot find and
  // remove it a second time. The list's reference is held until stop() has returned.
  action->stop();
  action->release();  // the list's reference
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

// Searches afresh after each removal, since stop() may change the list in between.
void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  while (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* e = find(target);
  if (e == nullptr) return;
  // Stopping may run code that adds or removes actions: slots are only
  // emptied here and compacted afterwards.
  ++updating_;
  // The size is read again each round, so actions added by a stop() are removed too. The entry
  // itself cannot be deleted here because updating_ holds compaction back.
  for (size_t i = 0; i < e->actions.size() && e->alive; ++i)
    if (Action* a = e->actions[i]) removeAction(a);
  --updating_;
  if (needsCompact_ && updating_ == 0) compact();
}

void ActionManager::removeAllActions() {
  // Works on a copy, as each removal may end in compact(), which erases from entries_.
  std::vector<Node*> targets;
  for (Entry* e : entries_)
    if (e->alive) targets.push_back(e->target);
  for (Node* t : targets) removeAllActionsFromTarget(t);
}

// Cuts the node loose without calling stop() on its actions. The dead entry stays in entries_ for
// now because update() may be in the middle of it.
void ActionManager::forgetTarget(Node* target) {
  Entry* e = find(target);
  if (e == nullptr) return;
  target->actionEntry_ = nullptr;
  target->actionManagerSerial_ = 0;
  --alive_;
  e->alive = false;
  ++dead_;
  for (Action*& a : e->actions) {
    if (a) {
      a->setTarget(nullptr);
      a->release();
      a = nullptr;
    }
  }
  needsCompact_ = true;
  // Compacting early pays only when dead entries dominate: with 10 alive it takes at least 27 dead
  // ones. Below that, the flag leaves the work to the next pass that ends.
  if (updating_ == 0 && entries_.size() > 2 * alive_ + 16) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Entry* e = find(target);
  if (e == nullptr) return nullptr;
  for (Action* a : e->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* e = find(target);
  if (e == nullptr) return 0;
  return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
  Entry* e = find(target);
  if (e == nullptr) return 0;
  return static_cast<size_t>(
      std::count_if(e->actions.begin(), e->actions.end(), [tag](Action* a) { return a && a->getTag() == tag; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t n = 0;
  for (Entry* e : entries_)
    if (e->alive) n += getNumberOfRunningActionsInTarget(e->target);
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  Entry* e = find(target);
  return e && e->paused;
}

void ActionManager::markHoles(Entry* e) {
  // The flag keeps an entry from being listed twice.
  if (!e->holes) holed_.push_back(e);
  e->holes = true;
  needsCompact_ = true;
}

void ActionManager::compact() {
  needsCompact_ = false;
  // Goes before the deletion below, since holed_ may also point at dead entries.
  for (Entry* e : holed_)
    if (e->alive && e->holes) {
      std::erase(e->actions, nullptr);
      e->holes = false;
    }
  holed_.clear();
  if (dead_ == 0) return;
  dead_ = 0;
  std::erase_if(entries_, [](Entry* e) {
    if (e->alive) return false;
    delete e;
    return true;
  });
  // Erasing has shifted the positions, so indexes and bits are rebuilt together. 65 entries need
  // (65 + 63) / 64 = 2 words.
  busy_.assign((entries_.size() + 63) / 64, 0);
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i]->index = i;
    if (!entries_[i]->actions.empty()) setBit(busy_, i);
  }
}

size_t ActionManager::nextBusy(size_t from, size_t end) const {
  size_t w = from >> 6;
  if (w >= busy_.size()) return end;
  // Drops the bits below the start: from = 67 looks at word 1 with bits 0 to 2 masked out.
  uint64_t word = busy_[w] & (~uint64_t{0} << (from & 63));
  for (;;) {
    if (word != 0) {
      size_t i = (w << 6) + static_cast<size_t>(__builtin_ctzll(word));
      return i < end ? i : end;
    }
    if (++w >= busy_.size()) return end;
    word = busy_[w];
  }
}

void ActionManager::update(float dt) {
  ++updating_;
  // Targets that get their first action during this frame start next frame.
  const size_t n = entries_.size();
  // The bits are read as the frame goes, so a target further on that gets
  // an action meanwhile still runs this frame, as in a walk over all.
  for (size_t i = nextBusy(0, n); i < n; i = nextBusy(i + 1, n)) {
    Entry* e = entries_[i];
    if (!e->alive || e->actions.empty()) {
      // Bits are cleared lazily, here, and addAction() sets them again. A paused entry keeps its
      // bit, so resuming needs no bitmap work.
      clearBit(busy_, i);
      continue;
    }
    if (e->paused) continue;
    // Actions may remove (and release) their own target.
    RefPtr<Node> keep(e->target);
    // Fixed before the loop, so actions added by a step wait for the next frame.
    size_t m = e->actions.size();
    for (size_t j = 0; j < m && e->alive && !e->paused; ++j) {
      Action* a = e->actions[j];
      if (a == nullptr) continue;
      a->retain();
      a->step(dt);
      // step() may have removed the action, which already dropped the list's reference; comparing
      // the slot prevents a second release.
      if (e->alive && e->actions[j] == a && a->isDone()) {
        e->actions[j] = nullptr;
        markHoles(e);
        a->stop();
        a->release();  // the list's reference
      }
      a->release();
    }
  }
  --updating_;
  if (needsCompact_ && updating_ == 0) compact();
}

}  // namespace engine
