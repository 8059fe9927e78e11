/*
 * Forwards ad requests to static methods of the host class and keeps the one pending callback of a
 * rewarded video. PlayVideo stores callback and owner, then asks the host to play; the host's
 * report comes through the native entry to OnPlayVideoFinished, which empties the slot and passes
 * the work to the main thread. A mutex guards the shared state.
 */
#include "services/Ad.h"

#include <mutex>

#include "engine/Director.h"
#include "engine/Log.h"
#include "platform/HostMethods.h"
#include "services/JavaMethodCall.h"

namespace {

const char* kAdClass = "com/tanbrook/external/OstraAd";

struct VideoState {
  std::mutex mutex;
  Ad::VideoCallback callback;
  std::weak_ptr<const void> owner;
  bool hasOwner = false;
  Ad::MainThreadPoster poster;
};

VideoState& State() {
  // Allocated once and never deleted, so a late report during program exit still finds a valid
  // mutex.
  static VideoState* state = new VideoState();
  return *state;
}

void Call(const char* method) { JavaMethodCall::CallStaticVoidMethod(kAdClass, method); }

}  // namespace

void Ad::Test() { Call("Test"); }
void Ad::ShowFullScreen() { Call("ShowFullScreen"); }
void Ad::ShowAd() { Call("ShowAd"); }
void Ad::ShowAd0() { Call("ShowAd0"); }
void Ad::ShowAd1() { Call("ShowAd1"); }
void Ad::ShowBanner() { Call("ShowBanner"); }
void Ad::HideBanner() { Call("HideBanner"); }
void Ad::ShowMoreGames() { Call("ShowMoreGames"); }
void Ad::OnAppExit() { Call("OnExit"); }
bool Ad::HasVideo() { return JavaMethodCall::CallStaticBooleanMethod(kAdClass, "HasVideo"); }

void Ad::PlayVideo(VideoCallback callback, std::weak_ptr<const void> owner) {
  {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.callback = std::move(callback);
    // A default-constructed weak pointer means "no owner"; one that has
    // already expired counts as an owner that is gone.
    static const std::weak_ptr<const void> none;
    // owner_before compares control blocks: a weak pointer that never had an owner is equivalent
    // to `none`, while an expired one still differs from it. expired() alone is true for both.
    s.hasOwner = owner.owner_before(none) || none.owner_before(owner);
    s.owner = std::move(owner);
  }
  // Entry and callback are both in place before the host is asked, so even an immediate report
  // finds them.
  platform::SetRewardedVideoEntry([](int value) { Java_com_tanbrook_external_OstraAd_OnPlayVideoFinished(nullptr, nullptr, value); });
  Call("PlayVideo");
}

bool Ad::HasPendingVideoCallback() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<bool>(s.callback);
}

void Ad::ClearVideoCallback() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The poster stays set, and a callback already handed to the main thread is not recalled.
  s.callback = nullptr;
  s.owner.reset();
  s.hasOwner = false;
}

void Ad::SetMainThreadPoster(MainThreadPoster poster) {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.poster = std::move(poster);
}

void Ad::OnPlayVideoFinished(int value) {
  // The value is only logged; it has no influence on whether the callback runs.
  engine::logInfo("ad", "Test2 " + std::to_string(value));
  VideoCallback callback;
  std::weak_ptr<const void> owner;
  bool hasOwner = false;
  MainThreadPoster poster;
  {
    // Taken out here: a second report of the same video finds nothing, and a
    // video started before the callback runs keeps its own callback.
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    callback = std::move(s.callback);
    s.callback = nullptr;
    owner = std::move(s.owner);
    s.owner.reset();
    hasOwner = s.hasOwner;
    s.hasOwner = false;
    poster = s.poster;
  }
  // The lock is already released here, so a poster or callback may call PlayVideo again without
  // deadlock.
  if (!callback) return;
  auto run = [callback = std::move(callback), owner = std::move(owner), hasOwner] {
    // Checked when the function runs on the main thread, not when the report arrives, so an owner
    // that goes away in between also counts.
    if (hasOwner && owner.expired()) {
      engine::logInfo("ad", "video finished after its window closed; reward dropped");
      return;
    }
    callback();
  };
  if (poster) poster(std::move(run));
  else engine::Director::getInstance()->performInMainThread(std::move(run));
}

extern "C" void Java_com_tanbrook_external_OstraAd_OnPlayVideoFinished(void*, void*, int value) {
  Ad::OnPlayVideoFinished(value);
}
