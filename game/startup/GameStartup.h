#pragma once
// The loading sequence's steps: what the game loads before its first scene.
// The loading screen runs them across its thread and frames; the headless
// runner and the tests run them all at once (LoadForLevels), so both load
// the same things.
//
// The thread's steps read files and fill tables and the profile only: they
// touch no scene node, dispatch no event and call no host method. What has
// to follow on the main thread is in AfterThread.
#include <functional>
#include <string>
#include <vector>

class GameStartup {
 public:
  // (tables done, tables total)
  using TableProgress = std::function<void(int done, int total)>;

  // Main thread, first: the analytics session (key and channel settings)
  // and the social bridge.
  static void StartServices();

  // Loading thread, in this order.
  static bool LoadLanguageWorkbook();
  static void LoadTables(const TableProgress& progress);
  // "AdEnabled" from the General table.
  static void ApplyAdSwitch();
  // Start values from General, then the profile, both key-value stores,
  // the energy record and the timers. A fresh profile fights with every
  // role it owns.
  static void LoadUserData();
  // The font for each language and the language the texts start in.
  static void SetLanguage();

  // Main thread, once the thread is done: the ad service's loading call and
  // the "LoadLanguageCompleted" event.
  static void AfterThread();
  static bool LoadTileForms();
  // The Audio table to the sound player, and every sound preloaded.
  static void LoadSounds();
  // Texture-table pictures that exist, in id order.
  static std::vector<std::string> TextureFiles();
  // The profile's music and sound switches to the sound player, and every
  // module's seams installed (InstallGame).
  static void Finish();

  // The language to start in: the saved choice when it is one of the
  // workbook's, else Chinese on a Chinese system and English on any other,
  // else the workbook's first language ("" with none).
  static std::string ChooseLanguage(const std::string& saved, const std::string& system,
                                    const std::vector<std::string>& loaded);
  static bool IsChineseSystemLanguage(const std::string& system);

  // False (with a reason) when the content root holds no game.
  static bool HasContent(std::string& error);
  // Every step at once, textures and armatures loaded synchronously.
  static bool LoadForLevels(std::string& error);
};
