#pragma once
// The one start-up load, for code below the entry that needs the game
// loaded (the headless runner's set-up). The entry's folder, which sits on
// top of everything it loads, plugs itself in when the library loads.
#include <functional>
#include <string>

class GameLoad {
 public:
  using Loader = std::function<bool(std::string& error)>;
  static void Set(Loader loader);
  // False with a reason when nothing is plugged in or the load failed.
  static bool Run(std::string& error);
};
