#pragma once
// Windows that open by themselves at fixed moments.
class PopupManager {
 public:
  // After the loading screen: the bulletin, once per player.
  static void OnFinishLoad();
};
