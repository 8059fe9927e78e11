#pragma once
// What the win and the fail window do alike as they open.
#include <functional>

namespace engine {
class ActionTimeline;
class Node;
}
class RewardHeader;
class UiCollected;

namespace EndWindowOpening {
// The level's items into the profile, the header refreshed, the board
// dimmed, the play controls faded and the level's name in `txtLevel`.
void Present(UiCollected& collected, RewardHeader& header, engine::Node* txtLevel);
// Plays the window's "Show" clip and calls `then` once it has ended; at
// once when there is no such clip.
void PlayShowThen(engine::ActionTimeline* timeline, std::function<void()> then);
}  // namespace EndWindowOpening
