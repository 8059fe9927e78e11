/*
 * Plays keyframed layout animation on a node tree. compile() turns a description into per-property
 * key lists, which clones share; startWithTarget() resolves track names to nodes, and apply()
 * writes one frame's interpolated values to them. step() turns elapsed time into frames, applies
 * them, then fires frame events and, at the end of the range, the end callbacks. A callback may
 * restart the timeline, so the goto methods raise generation_, and code that has just run a
 * callback compares it to see whether to stop.
 */
#include "engine/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Node.h"

namespace engine {

namespace {
// Frame arithmetic tolerates the rounding of 1/60 s steps.
constexpr double kFrameEpsilon = 1e-4;

// Maps progress 0..1 between two keys to an eased 0..1. "step" stays at 0, so the earlier value
// holds until the next key's frame; an unknown name runs linearly. With easeInOut, 0.25 gives
// 0.125 and 0.75 gives 0.875.
float ease(const std::string& tween, float t) {
  if (tween == "step") return 0.f;
  if (tween == "easeIn") return t * t;
  if (tween == "easeOut") return t * (2.f - t);
  if (tween == "easeInOut") return t < 0.5f ? 2 * t * t : -1.f + (4.f - 2.f * t) * t;
  return t;
}

float num(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
bool truthy(const std::string& s) { return s == "true" || s == "1"; }
}  // namespace

ActionTimeline* ActionTimeline::create() { return engine::create<ActionTimeline>(); }
ActionTimeline* ActionTimeline::create(const LayoutTimelineDesc& desc) { return engine::create<ActionTimeline>(desc); }

bool ActionTimeline::init() { return true; }

struct ActionTimeline::Compiled {
  LayoutTimelineDesc desc;
  std::vector<CompiledTrack> tracks;  // one per desc.tracks
};

// A property that a keyframe leaves out gets no key there, so it later runs straight across that
// frame: with x set at frames 0 and 20 and y alone at 10, x interpolates over 0 to 20.
std::shared_ptr<const ActionTimeline::Compiled> ActionTimeline::compile(const LayoutTimelineDesc& desc) {
  auto c = std::make_shared<Compiled>();
  c->desc = desc;
  // The keys point at the tweens of this copy, which never moves again.
  c->tracks.assign(c->desc.tracks.size(), CompiledTrack{});
  // apply() reads properties by these indices, and the tests for 7 (flag) and 8 (colour) below
  // rely on them too, so the order must match in all three places.
  static const char* const kNames[kProperties] = {"x", "y", "scale", "scaleX", "scaleY", "rotation", "opacity", "visible", "color"};
  for (size_t t = 0; t < c->desc.tracks.size(); ++t) {
    for (const LayoutKeyFrame& k : c->desc.tracks[t].keys) {
      for (int p = 0; p < kProperties; ++p) {
        auto it = k.values.find(kNames[p]);
        if (it == k.values.end()) continue;
        PropertyKey key;
        key.frame = k.frame;
        if (p == 7) key.flag = truthy(it->second);
        else if (p == 8) key.colorOk = parseLayoutColor(it->second, key.rgba);
        else key.value = num(it->second);
        key.tween = &k.tween;
        // Keys keep the order of the description; apply() needs them in ascending frame order.
        c->tracks[t].keys[p].push_back(key);
      }
    }
  }
  return c;
}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const Compiled> compiled) {
  return engine::create<ActionTimeline>(std::move(compiled));
}

bool ActionTimeline::init(const LayoutTimelineDesc& desc) { return init(compile(desc)); }

bool ActionTimeline::init(std::shared_ptr<const Compiled> compiled) {
  if (!compiled) return false;
  shared_ = std::move(compiled);
  duration_ = shared_->desc.duration;
  for (auto& c : shared_->desc.clips) clips_[c.name] = AnimationInfo{c.name, c.start, c.end};
  end_ = duration_;
  return true;
}

ActionTimeline* ActionTimeline::clone() const {
  auto* t = new (std::nothrow) ActionTimeline();
  if (!t) return nullptr;
  t->init(shared_);
  // init() has filled in the described clips, so this brings over later additions and removals.
  // Callbacks and the playback position are not carried over.
  t->clips_ = clips_;
  t->speed_ = speed_;
  t->autorelease();
  return t;
}

// The base call comes first because bind() reads target_. Applying at once shows the current frame
// even if it was chosen before there were nodes to write to.
void ActionTimeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  bind();
  apply(current_);
}

void ActionTimeline::stop() {
  bound_.clear();
  Action::stop();
}

// Names are looked up here once, not per frame. A track whose node is not found is dropped, and
// the target itself may be the node a track names.
void ActionTimeline::bind() {
  bound_.clear();
  if (!target_) return;
  if (!shared_) return;
  for (size_t t = 0; t < shared_->desc.tracks.size(); ++t) {
    const LayoutTrack& track = shared_->desc.tracks[t];
    Node* n = target_->getName() == track.target ? target_ : target_->findChildByNameBreadthFirst(track.target);
    if (n) bound_.push_back({&track, &shared_->tracks[t], n, n == target_ ? nullptr : n});
  }
}

bool ActionTimeline::play(const std::string& name, bool loop) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
  return true;
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }
void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, duration_, loop); }
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
  gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// Clamps so that 0 <= start_ <= current_ <= end_; an end before the start leaves a range of one
// frame. elapsed_ counts frames from start_, not from 0.
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
  ++generation_;
  start_ = std::max(0, startIndex);
  end_ = std::max(start_, endIndex);
  current_ = std::clamp(currentFrameIndex, start_, end_);
  elapsed_ = current_ - start_;
  loop_ = loop;
  playing_ = true;
  apply(current_);
  RefPtr<ActionTimeline> keep(this);
  // The lower bound is exclusive, so current_ - 1 lets events on the starting frame itself fire.
  fireEvents(current_ - 1, current_);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
  ++generation_;
  playing_ = false;
  current_ = std::max(0, frame);
  apply(current_);
}

void ActionTimeline::pause() { playing_ = false; }
void ActionTimeline::resume() {
  if (current_ < end_ || loop_) playing_ = true;
}

void ActionTimeline::setCurrentFrame(int frame) {
  current_ = std::clamp(frame, start_, std::max(start_, end_));
  elapsed_ = current_ - start_;
  apply(current_);
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) { clips_[info.name] = info; }
// The end callback goes with the clip, so a later clip of the same name does not inherit it.
void ActionTimeline::removeAnimationInfo(const std::string& name) {
  clips_.erase(name);
  clipEnd_.erase(name);
}
bool ActionTimeline::IsAnimationInfoExists(const std::string& name) const { return clips_.count(name) != 0; }
AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? AnimationInfo{} : it->second;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string& name, std::function<void()> fn) {
  if (fn)
    clipEnd_[name] = std::move(fn);
  else
    clipEnd_.erase(name);
}
void ActionTimeline::clearAnimationEndCallFunc(const std::string& name) { clipEnd_.erase(name); }

// Covers frames after fromExclusive up to toInclusive, so steps that follow each other do not
// repeat an event: 3 to 5 and then 5 to 6 fire frame 5 once.
void ActionTimeline::fireEvents(int fromExclusive, int toInclusive) {
  if (!frameEvent_) return;
  unsigned gen = generation_;
  // Copied: a track may go away if a callback reloads the timeline.
  std::vector<BoundTrack> tracks = bound_;
  for (auto& b : tracks)
    for (auto& k : b.track->keys)
      if (!k.event.empty() && k.frame > fromExclusive && k.frame <= toInclusive) {
        auto fn = frameEvent_;
        if (fn) fn(TimelineFrameEvent{k.frame, k.event, b.node});
        if (gen != generation_) return;
      }
}

// Matches clips by end frame, not by the name played, so two clips ending on end_ both report. The
// calls are gathered first because a callback may change clips_ or clipEnd_.
void ActionTimeline::reachEnd() {
  unsigned gen = generation_;
  // Clips ending on this frame, then the range's last-frame callback.
  std::vector<std::function<void()>> calls;
  for (auto& [name, info] : clips_)
    if (info.endIndex == end_ && clipEnd_.count(name)) calls.push_back(clipEnd_[name]);
  for (auto& fn : calls) {
    fn();
    if (gen != generation_) return;
  }
  if (lastFrame_) {
    auto fn = lastFrame_;
    fn();
  }
}

void ActionTimeline::step(float dt) {
  if (!playing_ || dt <= 0.f) return;
  RefPtr<ActionTimeline> keep(this);
  elapsed_ += static_cast<double>(dt) * kFramesPerSecond * speed_;
  int length = end_ - start_;
  // One loop cycle at most per frame for an empty range, so it cannot spin.
  for (int guard = 0; guard < 1000; ++guard) {
    unsigned gen = generation_;
    int prev = current_;
    // The epsilon keeps rounding from losing a frame: 2.99997 elapsed still lands on offset 3.
    int target = start_ + static_cast<int>(std::floor(elapsed_ + kFrameEpsilon));
    if (target < end_) {
      current_ = target;
      apply(current_);
      fireEvents(prev, current_);
      return;
    }
    current_ = end_;
    apply(current_);
    fireEvents(prev, current_);
    if (gen != generation_) return;
    reachEnd();
    if (gen != generation_ || !playing_) return;
    if (!loop_) {
      playing_ = false;
      return;
    }
    // The surplus carries into the next cycle. In a range 0 to 10, 12.5 elapsed leaves 2.5: frame
    // 0 is applied with its events, then the next pass goes to frame 2.
    elapsed_ -= std::max(length, 1);
    current_ = start_;
    apply(current_);
    fireEvents(start_ - 1, start_);
    if (gen != generation_ || elapsed_ < 1.0 - kFrameEpsilon) return;
  }
}

void ActionTimeline::apply(int frame) {
  for (auto& b : bound_) {
    if (b.track->keys.empty()) continue;
    // Each property is interpolated between the keys that set it.
    const PropertyKey* a = nullptr;
    const PropertyKey* c = nullptr;
    float t = 0;
    // Finds the keys around the frame: a is the last at or before it, c the first after it.
    // Outside the keyed span both point to the same key and its value holds. If x is 0 at frame 0
    // and 100 at frame 10 with easeIn, frame 5 gives t = 0.25 and x = 25.
    auto valueAt = [&](int prop) -> bool {
      const PropertyKey* before = nullptr;
      const PropertyKey* after = nullptr;
      for (const PropertyKey& k : b.compiled->keys[prop]) {
        if (k.frame <= frame) before = &k;
        if (k.frame > frame && !after) after = &k;
      }
      if (!before && !after) return false;
      if (!before) {
        a = c = after;
        t = 0;
        return true;
      }
      a = before;
      if (!after) {
        c = a;
        t = 0;
        return true;
      }
      c = after;
      t = ease(*before->tween, static_cast<float>(frame - before->frame) / static_cast<float>(after->frame - before->frame));
      return true;
    };
    Node* n = b.node;
    auto lerp = [](float x, float y, float tt) { return x + (y - x) * tt; };
    if (valueAt(0)) n->setPositionX(lerp(a->value, c->value, t));
    if (valueAt(1)) n->setPositionY(lerp(a->value, c->value, t));
    if (valueAt(2)) n->setScale(lerp(a->value, c->value, t));
    if (valueAt(3)) n->setScaleX(lerp(a->value, c->value, t));
    if (valueAt(4)) n->setScaleY(lerp(a->value, c->value, t));
    if (valueAt(5)) n->setRotation(lerp(a->value, c->value, t));
    if (valueAt(6)) n->setOpacity(static_cast<uint8_t>(std::clamp(lerp(a->value, c->value, t), 0.f, 255.f) + 0.5f));
    // Flags do not blend: the earlier key's flag holds until the next key's frame.
    if (valueAt(7)) n->setVisible(a->flag);
    if (valueAt(8)) {
      // If either colour did not parse, the node keeps the colour it has.
      if (a->colorOk && c->colorOk) {
        const unsigned char* x = a->rgba;
        const unsigned char* y = c->rgba;
        n->setColor(Color3B(static_cast<uint8_t>(lerp(x[0], y[0], t) + 0.5f), static_cast<uint8_t>(lerp(x[1], y[1], t) + 0.5f),
                            static_cast<uint8_t>(lerp(x[2], y[2], t) + 0.5f)));
      }
    }
  }
}

}  // namespace engine
