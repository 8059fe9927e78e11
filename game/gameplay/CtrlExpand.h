#pragma once
// Expansionists: every few rounds one of them spreads into a neighbouring
// coloured piece, unless an expansionist was destroyed since the last
// round. Start calls the callback (data null) exactly once.
#include <functional>
#include <memory>

class CtrlExpand {
 public:
  using Callback = std::function<void(void* sender, void* data)>;
  CtrlExpand();
  ~CtrlExpand();
  void SetCallback(Callback callback);
  void Start();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
