#pragma once
// The lottery scene plugged into the navigator (SceneNavigator::toLottery):
// a won level's window leads there. Safe to call again.
void InstallRewards();
