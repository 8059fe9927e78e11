#pragma once
// The ad service on the host class "com/tanbrook/external/OstraAd". Every call
// returns at once. A rewarded video reports its end through the native entry
// below; the stored video-finished callback then runs once, on the main
// thread, and is cleared.
#include <functional>
#include <memory>

class Ad {
 public:
  using VideoCallback = std::function<void()>;
  // Runs a function on the main thread later (default: the engine's
  // main-thread queue, run at the start of the next frame).
  using MainThreadPoster = std::function<void(std::function<void()>)>;

  static void Test();
  static void ShowFullScreen();
  static void ShowAd();
  static void ShowAd0();
  static void ShowAd1();
  static void ShowBanner();
  static void HideBanner();
  static void ShowMoreGames();
  static void OnAppExit();
  static bool HasVideo();
  // Stores the callback (replacing one not yet called), then asks the host to
  // play. When `owner` is given and has expired by the time the video ends
  // (its window closed), the callback is dropped.
  static void PlayVideo(VideoCallback callback, std::weak_ptr<const void> owner = {});
  static bool HasPendingVideoCallback();
  // Forgets the stored callback (a window that goes away may call this).
  static void ClearVideoCallback();

  // What the native entry does: logs, takes the stored callback out and
  // hands it to the main thread.
  static void OnPlayVideoFinished(int value);

  static void SetMainThreadPoster(MainThreadPoster poster);
};

// The entry the host calls when a rewarded video has ended.
extern "C" void Java_com_tanbrook_external_OstraAd_OnPlayVideoFinished(void* env, void* hostClass, int value);
