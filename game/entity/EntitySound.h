#pragma once
// Where entities' sounds go: the game's sound player plugs itself in at
// start-up (it plays an Audio table id). Without a player, sounds are
// dropped; tests plug in a recorder.
#include <functional>
#include <string>

class EntitySound {
 public:
  using Player = std::function<void(const std::string& audioId)>;
  static void SetPlayer(Player player) { player_() = std::move(player); }
  static bool HasPlayer() { return static_cast<bool>(player_()); }
  static void Play(const std::string& audioId) {
    if (player_()) player_()(audioId);
  }

 private:
  static Player& player_() {
    static Player p;
    return p;
  }
};
