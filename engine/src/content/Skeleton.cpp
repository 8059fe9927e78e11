/*
 * Plays named animations on numbered tracks and reports their start, end, completion and timed
 * events to listeners, while draw() shows the skeleton as a single picture. init() must succeed
 * first, since the other methods read the description it stores in data_. Each track is a queue
 * whose front entry is current; update() advances it and hands over to the next. Listeners may
 * change tracks in the middle of an update, so generation_ marks such changes and finished_ keeps
 * removed entries alive until the next update.
 */
#include "engine/Skeleton.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// Keeps the trailing slash, and gives an empty string for a path without a directory.
std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& dataFile, const std::string& atlasFile,
                                                         float scale) {
  auto* s = new (std::nothrow) SkeletonAnimation();
  if (!s) return nullptr;
  if (!s->init(dataFile, atlasFile, scale)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool SkeletonAnimation::init(const std::string& dataFile, const std::string& atlasFile, float scale) {
  if (!Node::init()) return false;
  auto* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(descriptionPathFor(dataFile, ".skeleton.xml"));
  // The data file itself is tried when the description path does not resolve.
  if (full.empty()) full = fu->fullPathForFilename(dataFile);
  static ParsedCache<SkeletonData> descriptions;
  // Separates an unreadable file from one that fails to parse. The parse failure is logged inside
  // the loader, so the message below is kept for the other case.
  bool missing = false;
  auto data = full.empty() ? nullptr : descriptions.get(full, [&](SkeletonData& out) {
    std::string text, error;
    if (!fu->readFile(full, text)) {
      missing = true;
      return false;
    }
    if (!parseSkeletonFile(text, dirOf(full), out, error)) {
      logError("skeleton", full + ": " + error);
      return false;
    }
    return true;
  });
  if (!data) {
    if (full.empty() || missing) logError("skeleton", "missing skeleton description for " + dataFile);
    return false;
  }
  if (!atlasFile.empty() && !fu->isFileExist(atlasFile)) {
    logError("skeleton", "missing atlas " + atlasFile);
    // A missing atlas does not fail the load; draw() then puts out a quad without looking up a
    // picture.
    atlasMissing_ = true;
  }
  data_ = data;
  // A scale of zero or less counts as 1. With 0.5, a 200 by 100 skeleton gets a content size of
  // 100 by 50.
  scale_ = scale > 0 ? scale : 1.f;
  setContentSize(Size(data_->width * scale_, data_->height * scale_));
  setAnchorPoint(Vec2(data_->anchorX, data_->anchorY));
  setCascadeOpacityEnabled(true);
  scheduleUpdate();
  return true;
}

SkeletonAnimation::~SkeletonAnimation() = default;

// Appends an entry without starting it. Its mix time comes from the pair formed with the entry
// queued just before it, or from the default on an empty track.
TrackEntry* SkeletonAnimation::makeEntry(int track, const SkeletonAnimationData* anim, bool loop, float delay) {
  auto e = std::make_unique<TrackEntry>();
  e->track_ = track;
  e->anim_ = anim;
  e->loop_ = loop;
  e->delay_ = delay;
  auto& entries = tracks_[track].entries;
  e->mix_ = entries.empty() ? defaultMix_ : getMix(entries.back()->getAnimationName(), anim->name);
  entries.push_back(std::move(e));
  return entries.back().get();
}

void SkeletonAnimation::startEntry(TrackEntry* e) {
  // Set before the listeners run, so getCurrent() already returns this entry when one of them asks
  // for it.
  e->started_ = true;
  if (e->onStart_) e->onStart_(e);
  if (onStart_) onStart_(e);
}

void SkeletonAnimation::endEntry(TrackEntry* e) {
  // Guards against a second end report for the same entry.
  if (e->ended_) return;
  e->ended_ = true;
  if (e->onEnd_) e->onEnd_(e);
  if (onEnd_) onEnd_(e);
}

// Has no such guard, because a looping entry completes once per cycle.
void SkeletonAnimation::completeEntry(TrackEntry* e) {
  if (e->onComplete_) e->onComplete_(e);
  if (onComplete_) onComplete_(e);
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
  const auto* anim = data_->findAnimation(name);
  if (!anim || track < 0) return nullptr;
  RefPtr<SkeletonAnimation> keep(this);
  // Tells an updateTrack() further up the call stack that its entry may be gone and that it must
  // return.
  ++generation_;
  auto& entries = tracks_[track].entries;
  // Read before the track is emptied, because makeEntry() then finds no previous entry to take the
  // mix from.
  std::string from = entries.empty() ? std::string() : entries.front()->getAnimationName();
  // The current entry ends; queued ones are dropped without events.
  std::vector<std::unique_ptr<TrackEntry>> old;
  // The track is emptied before listeners are called, so one that looks at it or adds to it does
  // not meet the old entries.
  old.swap(entries);
  for (auto& e : old) {
    if (e->started_) endEntry(e.get());
    // Ownership moves to finished_ rather than ending here, since a listener or updateTrack() may
    // still hold the pointer.
    finished_.push_back(std::move(e));
  }
  auto& fresh = tracks_[track].entries;
  TrackEntry* e = makeEntry(track, anim, loop, 0.f);
  e->mix_ = from.empty() ? defaultMix_ : getMix(from, name);
  // An end listener may already have put an entry on this track; the new one then queues behind it
  // and is started by updateTrack().
  if (fresh.size() == 1 && fresh.front().get() == e) startEntry(e);
  return e;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
  const auto* anim = data_->findAnimation(name);
  if (!anim || track < 0) return nullptr;
  auto& entries = tracks_[track].entries;
  if (entries.empty()) {
    TrackEntry* e = makeEntry(track, anim, loop, delay);
    // With nothing playing, a positive delay still waits.
    if (delay <= 0.f) startEntry(e);
    return e;
  }
  return makeEntry(track, anim, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const {
  auto it = tracks_.find(track);
  if (it == tracks_.end() || it->second.entries.empty()) return nullptr;
  TrackEntry* e = it->second.entries.front().get();
  // An entry still waiting out its delay on an otherwise idle track does not count as current.
  return e->started_ ? e : nullptr;
}

void SkeletonAnimation::clearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  RefPtr<SkeletonAnimation> keep(this);
  ++generation_;
  std::vector<std::unique_ptr<TrackEntry>> old;
  old.swap(it->second.entries);
  for (auto& e : old) {
    if (e->started_) endEntry(e.get());
    finished_.push_back(std::move(e));
  }
}

void SkeletonAnimation::clearTracks() {
  // The ids are copied first because end listeners called by clearTrack() may add tracks during
  // the loop.
  std::vector<int> ids;
  for (auto& [id, t] : tracks_) ids.push_back(id);
  for (int id : ids) clearTrack(id);
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float seconds) {
  // The pair is ordered, so a mix from walk to run says nothing about run to walk.
  mixes_[{from, to}] = std::max(0.f, seconds);
}

float SkeletonAnimation::getMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
  if (skinName.empty()) {
    skin_.clear();
    return true;
  }
  // An unknown skin leaves the present one in place.
  if (!data_->findSkin(skinName)) return false;
  skin_ = skinName;
  return true;
}

void SkeletonAnimation::clearListeners() {
  onStart_ = onEnd_ = onComplete_ = nullptr;
  onEvent_ = nullptr;
  for (auto& [id, t] : tracks_)
    for (auto& e : t.entries) {
      e->onStart_ = e->onEnd_ = e->onComplete_ = nullptr;
      e->onEvent_ = nullptr;
    }
}

Rect SkeletonAnimation::getBoundingBox() const { return Node::getBoundingBox(); }

std::string SkeletonAnimation::getCurrentPicture() const {
  if (!skin_.empty())
    if (auto* s = data_->findSkin(skin_); s && !s->image.empty()) return s->image;
  return data_->image;
}

void SkeletonAnimation::updateTrack(int track, float dt) {
  auto& entries = tracks_[track].entries;
  if (entries.empty()) return;
  // Compared after listener calls below: setAnimation() and clearTrack() change generation_, and
  // cur is then no longer on the track. addAnimation() does not, as it only appends.
  unsigned gen = generation_;
  TrackEntry* cur = entries.front().get();
  if (!cur->started_) {
    // Queued on an empty track with a delay.
    cur->waited_ += dt;
    if (cur->waited_ + 1e-6f < cur->delay_) return;
    startEntry(cur);
    if (gen != generation_) return;
    // The frame in which the wait ends does not advance the animation.
    dt = 0;
  }
  float step = dt * cur->timeScale_;
  float before = cur->time_;
  cur->time_ += step;
  float d = cur->anim_->duration;
  // Events in (before, after], each loop cycle in turn.
  auto fireEvents = [&](float from, float to) -> bool {
    for (auto& ev : cur->anim_->events) {
      if (ev.time > from && ev.time <= to + 1e-6f) {
        SkeletonEvent se{ev.name, ev.time, ev.intValue, ev.floatValue, ev.stringValue};
        if (cur->onEvent_) cur->onEvent_(cur, se);
        if (gen != generation_) return false;
        if (onEvent_) onEvent_(cur, se);
        if (gen != generation_) return false;
      }
    }
    return true;
  };
  // An animation without length completes once, or again on each update when it loops.
  if (d <= 0.f) {
    if (!cur->completed_ || cur->loop_) {
      cur->completed_ = true;
      completeEntry(cur);
      if (gen != generation_) return;
    }
  } else if (cur->loop_) {
    // Position inside the cycle: a time of 2.5 with a duration of 1 gives 0.5.
    float local = before - d * std::floor(before / d);
    float remaining = step;
    // Walks through the cycles this step crosses. With duration 1, position 0.9 and step 0.3, it
    // fires events up to 1, reports completion, then goes on to 0.2. The guard limits a very short
    // animation to 1000 cycles per update.
    for (int guard = 0; guard < 1000 && remaining > 0.f; ++guard) {
      float room = d - local;
      if (remaining + 1e-6f < room) {
        if (!fireEvents(local, local + remaining)) return;
        break;
      }
      if (!fireEvents(local, d)) return;
      cur->completed_ = true;
      completeEntry(cur);
      if (gen != generation_) return;
      remaining -= room;
      local = 0.f;
      // The range excludes its lower bound, so starting at -1 lets events at time 0 fire in the
      // new cycle.
      if (!fireEvents(-1.f, 0.f)) return;
    }
  } else if (!cur->completed_) {
    if (!fireEvents(before, std::min(cur->time_, d))) return;
    if (cur->time_ + 1e-6f >= d) {
      cur->completed_ = true;
      completeEntry(cur);
      if (gen != generation_) return;
    }
  }
  if (entries.size() < 2) return;
  TrackEntry* next = entries[1].get();
  // When the next entry starts, measured on the current one's clock.
  float startAt;
  // A positive delay counts from the current entry's start. Otherwise it is added to the end: a
  // 2-second animation that does not loop, followed by a delay of -0.5, gives 1.5.
  if (next->delay_ > 0.f) {
    startAt = next->delay_;
  } else {
    float cycle = d <= 0.f ? 0.f : d * std::max(1.f, std::ceil((cur->time_ - 1e-6f) / d));
    startAt = std::max(0.f, (cur->loop_ ? cycle : d) + next->delay_);
  }
  if (cur->time_ + 1e-6f < startAt) return;
  float carry = cur->time_ - startAt;
  std::unique_ptr<TrackEntry> done = std::move(entries.front());
  entries.erase(entries.begin());
  TrackEntry* finishedEntry = done.get();
  // Moved before the end listeners run, so the entry outlives them and cur stays valid for the
  // last line.
  finished_.push_back(std::move(done));
  endEntry(finishedEntry);
  if (gen != generation_) return;
  startEntry(next);
  if (gen != generation_) return;
  // Passes the overshoot on so that no time is lost between entries. Dividing by the old time
  // scale turns it back into unscaled time: 0.2 at scale 2 is 0.1.
  if (carry > 0.f) updateTrack(track, carry / std::max(cur->timeScale_, 1e-6f));
}

void SkeletonAnimation::onEnter() {
  Node::onEnter();
  scheduleUpdate();  // again after a cleanup
}

void SkeletonAnimation::update(float dt) {
  // Entries removed since the last update are freed here, so a pointer to one must not be kept
  // beyond this call.
  finished_.clear();
  if (dt <= 0.f) return;
  RefPtr<SkeletonAnimation> keep(this);
  // The track ids as the frame begins (a callback may add or clear tracks);
  // a skeleton plays a track or two, which fit without an allocation.
  constexpr size_t kInline = 8;
  int inlineIds[kInline];
  std::vector<int> moreIds;
  int* ids = inlineIds;
  if (tracks_.size() > kInline) {
    moreIds.resize(tracks_.size());
    ids = moreIds.data();
  }
  size_t n = 0;
  for (auto& [id, t] : tracks_) ids[n++] = id;
  // A track cleared by an earlier callback is simply empty by now, and updateTrack() returns at
  // once.
  for (size_t i = 0; i < n; ++i) updateTrack(ids[i], dt * timeScale_);
}

void SkeletonAnimation::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  std::string pic = atlasMissing_ ? std::string() : getCurrentPicture();
  if (pic.empty() && !atlasMissing_) return;
  Texture2D* tex = nullptr;
  if (!pic.empty()) {
    tex = TextureCache::getInstance()->addImage(pic);
  }
  drawQuad(list, world, Rect(Vec2(), getContentSize()), pathOf(tex), Rect(),
           state.modulatedColor());
}

}  // namespace engine
