#pragma once
// Runs the actions of every node, once per frame, in the order the targets
// first got an action and, per target, in the order actions were added.
// It holds raw target pointers (a node removes its actions when it dies) and
// retains each action until it is removed. Actions and targets may be
// removed from inside a running action (RemoveSelf, CallFunc).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target now. A paused target's actions wait.
  void addAction(Action* action, Node* target, bool paused);
  // These call stop() on each removed action that was running.
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  // Drops the target's actions without stopping them (the target is dying).
  void forgetTarget(Node* target);

  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
  size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  // One frame.
  void update(float dt);

 private:
  struct Entry;
  Entry* find(const Node* target) const;
  void compact();
  void markHoles(Entry* e);
  size_t nextBusy(size_t from, size_t end) const;

  std::vector<Entry*> entries_;
  // One bit per entry, set whenever the entry may have actions: a frame
  // skips the many targets that once had an action and have none now,
  // and still visits the rest in the order of entries_.
  std::vector<uint64_t> busy_;
  // Each target keeps its entry itself (found without a search); the
  // serial tells entries of this manager from those of an earlier one.
  uint32_t serial_;
  size_t alive_ = 0;
  // What the next compaction has to do, so it need not visit every entry.
  std::vector<Entry*> holed_;
  size_t dead_ = 0;
  int updating_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
