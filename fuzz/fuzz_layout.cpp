// Layout files from untrusted bytes: parse, build the node tree and run its
// timeline through every clip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/CSLoader.h"
#include "engine/LayoutData.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"

// Turns the input into a layout description and drives the result; text the parser rejects ends
// the run before any node is built.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::LayoutDesc desc;
  std::string error;
  if (!engine::parseLayout(text, desc, error)) return 0;
  engine::Node* root = engine::CSLoader::createNodeFromDesc(desc);
  if (root) {
    // This reference is held while the timeline works on the tree, and the release below pairs
    // with it.
    root->retain();
    auto* tl = engine::ActionTimeline::create(desc.timeline);
    if (tl) {
      tl->startWithTarget(root);
      for (auto& [name, info] : tl->getAnimationInfos()) {
        tl->play(name, true);
        // Eight steps of 1/7 advance each clip by 8/7, about 1.14 in total.
        for (int i = 0; i < 8; ++i) tl->step(1.f / 7.f);
      }
      tl->stop();
    }
    root->release();
  }
  // Emptied on each parsed input, even when no root was built, so pooled objects do not pile up
  // across runs in one process.
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}
