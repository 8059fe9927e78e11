#pragma once
// The loading sequence: a loading thread reads the language workbook, the
// tables, the ad switch, the saves and the language choice; then the main
// thread loads the cell shapes and the sounds, the textures (asynchronously)
// and the armatures (one per frame), and finishes. Progress runs 0..100:
// 1 after the workbook, up to 11 after the tables, 12 after the player data,
// 13 after the cell shapes, 14 after the sounds, up to 34 after the
// textures, up to 99 after the armatures and 100 at the finish.
#include <functional>
#include <string>

#include "engine/Node.h"

class CtrlGameLoading : public engine::Node {
 public:
  // Starts the work it is given and returns true, or false when no thread
  // could be started (the work then runs on the main thread).
  using ThreadStarter = std::function<bool(std::function<void()> work)>;

  static CtrlGameLoading* create();
  bool init() override;
  ~CtrlGameLoading() override;

  void Start();
  // Logs "Loading : <p>" (debug) and returns the progress.
  int GetProgress() const;
  // 0: the loading thread runs, 1: it is done, 2: the main thread's part
  // has begun.
  int GetStepState() const;
  // A reason the loading stopped ("" while it goes on or when it finished).
  std::string GetError() const;
  // Wall seconds the thread's part and the main thread's part took
  // (the main part counts only the frames' own work).
  double GetThreadSeconds() const;
  double GetMainSeconds() const;

  // The progress rule: part = trunc(done / total * weight) in float;
  // progress = base + part; a phase fully done (part == weight) becomes the
  // new committed base. A phase without items counts as done.
  static int ProgressRule(int& committedBase, int weight, int total, int done);

  // Told every progress value as it is set, from whichever thread sets it
  // (tests; null: nobody).
  static void SetProgressObserver(std::function<void(int progress)> observer);

  // How the loading thread is started (default: a detached std::thread).
  static void SetThreadStarter(ThreadStarter starter);
  // Waits until no loading thread is running (shutdown, tests).
  static void WaitForLoadingThreads();
  // On: the main thread waits for the loading thread at its first check,
  // and for the texture reads it asks for, so a run of a given number of
  // frames loads the same way on every machine however busy (scripted host
  // runs, the runner, tests). The threads still do the work.
  static void SetWaitForThread(bool wait);

  class Impl;

 private:
  Impl* impl_ = nullptr;
};
