#pragma once
// Social sharing: the game has none yet; the calls are kept so the menus that
// offer it stay wired.
class Social {
 public:
  static void Init() {}
  static void ShowShareMenu() {}
  static void Login() {}
  static void Logout() {}
};
