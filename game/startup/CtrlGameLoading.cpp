/*
 * Runs the start-up load in stages and turns them into one progress number. Start launches
 * LoadStep1 on a detached thread and polls stepState each frame; once it reads 1, the main thread
 * loads tile forms and sounds, queues the textures, then loads one armature per frame until
 * OnFinish. LoadingState is the only data of a load that both sides write, held by shared pointer
 * so either may outlive the other. A separate count of running threads lets shutdown block until
 * they end.
 */
#include "startup/CtrlGameLoading.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "app/ArmatureLoader.h"
#include "common/InformationBox.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "startup/GameStartup.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Loading threads still running, so shutdown can wait for them.
std::mutex g_threadsMutex;
std::condition_variable g_threadsDone;
// Guarded by g_threadsMutex, as the wait in WaitForLoadingThreads reads it under that lock.
int g_threadsRunning = 0;
std::atomic<bool> g_waitForThread{false};

CtrlGameLoading::ThreadStarter& Starter() {
  static CtrlGameLoading::ThreadStarter starter;
  return starter;
}

bool StartDetached(std::function<void()> work) {
  if (Starter()) return Starter()(std::move(work));
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error& e) {
    engine::logError("app", std::string("the loading thread could not start: ") + e.what());
    return false;
  }
}

std::mutex g_observerMutex;
std::function<void(int)> g_observer;

// The observer runs with the lock held, on whichever thread set the progress, so it must not call
// SetProgressObserver itself: the mutex is not recursive.
void Observe(int progress) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  if (g_observer) g_observer(progress);
}

}  // namespace

// What the loading thread and the main thread share. The thread holds it
// too, so a loading screen that goes away early never leaves it dangling.
struct LoadingState {
  std::atomic<int> progress{0};
  // Points of the phases already finished; progress within a phase is counted up from here.
  std::atomic<int> committedBase{0};
  std::atomic<int> stepState{0};
  std::atomic<double> threadSeconds{0.0};

  // The base is loaded and stored in separate steps. That holds because one side at a time reports
  // progress: the loading thread until stepState is 1, the main thread afterwards.
  void UpdateProgress(int weight, int total, int done) {
    int base = committedBase.load();
    int p = CtrlGameLoading::ProgressRule(base, weight, total, done);
    committedBase.store(base);
    Set(p);
  }
  void Commit(int points) {
    committedBase.fetch_add(points);
    Set(committedBase.load());
  }
  void Set(int p) {
    progress.store(p);
    Observe(p);
  }
  void Add(int points) {
    Set(progress.load() + points);
    committedBase.fetch_add(points);
  }
};

class CtrlGameLoading::Impl : public engine::Node {
 public:
  bool init() override {
    if (!engine::Node::init()) return false;
    setName("CtrlGameLoadingImpl");
    // A shared cell pointing back at this node. The destructor nulls it, so a texture callback
    // that holds a copy can tell that the node is gone.
    alive_ = std::make_shared<Impl*>(this);
    return true;
  }
  ~Impl() override { *alive_ = nullptr; }

  void Start() {
    state_->stepState.store(0);
    std::string why;
    // Without content nothing is scheduled or started: progress stays where it was and GetError
    // gives the reason.
    if (!GameStartup::HasContent(why)) {
      error_ = why;
      InformationBox::Show(why);
      return;
    }
    Timed([] { GameStartup::StartServices(); });
    schedule([this](float) { CheckStep1(); }, 0.f, "CheckStep1");
    std::shared_ptr<LoadingState> state = state_;
    {
      std::lock_guard<std::mutex> lock(g_threadsMutex);
      // Counted before the thread starts, so a wait that begins right after Start cannot see zero
      // and return early.
      ++g_threadsRunning;
    }
    auto work = [state] {
      LoadStep1(*state);
      std::lock_guard<std::mutex> lock(g_threadsMutex);
      --g_threadsRunning;
      g_threadsDone.notify_all();
    };
    // Passes a copy, so the work is still whole here if no thread starts. It then runs at once,
    // and CheckStep1 finds stepState at 1 on its first call.
    if (!StartDetached(work)) {
      engine::logInfo("app", "loading on the main thread");
      work();
    }
  }

  // The loading thread: files and tables only, no scene, events or host.
  static void LoadStep1(LoadingState& state) {
    const Clock::time_point start = Clock::now();
    GameStartup::LoadLanguageWorkbook();
    state.Commit(1);
    // Remembered because the last table already moves the base on by 10. From 1, the tables end at
    // 1 + 10 = 11; adding 10 to the moved base would give 21.
    const int beforeTables = state.committedBase.load();
    GameStartup::LoadTables([&state](int done, int total) { state.UpdateProgress(10, total, done); });
    // The phase is over even when a table file was missing and the loader
    // never reported the last one.
    state.committedBase.store(beforeTables + 10);
    state.Set(beforeTables + 10);
    GameStartup::ApplyAdSwitch();
    GameStartup::LoadUserData();
    state.Commit(1);
    GameStartup::SetLanguage();
    state.threadSeconds.store(SecondsSince(start));
    // Everything above is visible to the main thread once it reads 1.
    state.stepState.store(1, std::memory_order_release);
  }

  void CheckStep1() {
    if (g_waitForThread.load() && state_->stepState.load(std::memory_order_acquire) == 0)
      CtrlGameLoading::WaitForLoadingThreads();
    if (state_->stepState.load(std::memory_order_acquire) != 1) return;
    // Stops the polling first, so the main thread's part runs once.
    unschedule("CheckStep1");
    Timed([this] {
      GameStartup::AfterThread();
      GameStartup::LoadTileForms();
      state_->Add(1);
      GameStartup::LoadSounds();
      state_->Add(1);
      LoadTextures();
      // The textures are only queued at this point, so 2 means the main part is under way, not
      // that it has ended.
      state_->stepState.store(2);
    });
  }

  void LoadTextures() {
    // The textures take 20 points, from 14 to 34. With 3 of 8 files read, 7.5 is cut to 7 and the
    // progress is 21.
    weight_ = 20;
    done_ = 0;
    std::vector<std::string> files = GameStartup::TextureFiles();
    total_ = static_cast<int>(files.size());
    // With no files no callback would ever come to start the armatures, so they are started here.
    if (total_ == 0) {
      StartLoadArmatures();
      return;
    }
    std::shared_ptr<Impl*> alive = alive_;
    for (const std::string& file : files) {
      engine::TextureCache::getInstance()->addImageAsync(file, [alive](engine::Texture2D*) {
        if (*alive == nullptr) return;
        (*alive)->Timed([impl = *alive] { impl->OnTextureLoaded(); });
      });
    }
    // A counted run: the pictures are read before the next frame, whatever
    // the machine's load (their callbacks still come on that frame).
    if (g_waitForThread.load()) engine::TextureCache::getInstance()->waitForQuit();
  }

  void OnTextureLoaded() {
    ++done_;
    state_->UpdateProgress(weight_, total_, done_);
    if (done_ == total_) StartLoadArmatures();
  }

  void StartLoadArmatures() {
    // The armatures share what is left up to 99: 65 points after textures ending at 34, or 85 when
    // there were none and progress stands at 14. The last point is kept for OnFinish.
    state_->committedBase.store(state_->progress.load());
    weight_ = 99 - state_->progress.load();
    done_ = 0;
    armatures_ = ArmatureLoader::GetValidItems();
    total_ = static_cast<int>(armatures_.size());
    schedule([this](float) { Timed([this] { UpdateLoadArmature(); }); }, 0.f, "UpdateLoadArmature");
  }

  void UpdateLoadArmature() {
    if (done_ < total_) {
      ArmatureLoader::Load(armatures_[static_cast<size_t>(done_)]);
      ++done_;
      state_->UpdateProgress(weight_, total_, done_);
      // The last armature falls through and finishes in the same frame; an empty list finishes on
      // the first call.
      if (done_ != total_) return;
    }
    unschedule("UpdateLoadArmature");
    OnFinish();
  }

  void OnFinish() {
    // Finish comes before 100 is set, so whoever sees 100 finds this work done.
    GameStartup::Finish();
    state_->Set(100);
  }

  // Calls must not be nested, or the inner time would be counted twice.
  template <class F>
  void Timed(F&& f) {
    const Clock::time_point start = Clock::now();
    f();
    mainSeconds_ += SecondsSince(start);
  }

  std::shared_ptr<LoadingState> state_ = std::make_shared<LoadingState>();
  std::shared_ptr<Impl*> alive_;
  int weight_ = 0, total_ = 0, done_ = 0;
  std::vector<CiArmatureLoadInfo> armatures_;
  std::string error_;
  double mainSeconds_ = 0.0;
};

CtrlGameLoading* CtrlGameLoading::create() { return engine::create<CtrlGameLoading>(); }

bool CtrlGameLoading::init() {
  if (!engine::Node::init()) return false;
  setName("CtrlGameLoading");
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr) return false;
  // As a child, the Impl is kept alive by this node; impl_ is only a plain pointer to it.
  addChild(impl_);
  return true;
}

CtrlGameLoading::~CtrlGameLoading() = default;

void CtrlGameLoading::Start() { impl_->Start(); }

int CtrlGameLoading::GetProgress() const {
  const int p = impl_->state_->progress.load();
  engine::log(engine::LogLevel::Debug, "app", "Loading : " + std::to_string(p));
  return p;
}

int CtrlGameLoading::GetStepState() const { return impl_->state_->stepState.load(std::memory_order_acquire); }
std::string CtrlGameLoading::GetError() const { return impl_->error_; }
double CtrlGameLoading::GetThreadSeconds() const { return impl_->state_->threadSeconds.load(); }
double CtrlGameLoading::GetMainSeconds() const { return impl_->mainSeconds_; }

int CtrlGameLoading::ProgressRule(int& committedBase, int weight, int total, int done) {
  const float ratio = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
  // When done equals total the ratio is exactly 1, so part equals weight and the base moves on. A
  // small weight can repeat values: weight 10 with 1 of 20 done gives part 0.
  const int part = static_cast<int>(ratio * static_cast<float>(weight));
  const int progress = committedBase + part;
  if (part == weight) committedBase = progress;
  return progress;
}

void CtrlGameLoading::SetProgressObserver(std::function<void(int)> observer) {
  std::lock_guard<std::mutex> lock(g_observerMutex);
  g_observer = std::move(observer);
}

void CtrlGameLoading::SetThreadStarter(ThreadStarter starter) { Starter() = std::move(starter); }

void CtrlGameLoading::SetWaitForThread(bool wait) { g_waitForThread.store(wait); }

// Blocks the caller until the count is zero, and returns at once if it already is. The loading
// work must not call it, since its own count drops only after LoadStep1 returns.
void CtrlGameLoading::WaitForLoadingThreads() {
  std::unique_lock<std::mutex> lock(g_threadsMutex);
  g_threadsDone.wait(lock, [] { return g_threadsRunning == 0; });
}
