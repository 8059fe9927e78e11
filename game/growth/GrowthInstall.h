#pragma once
// The growth scene plugged into the navigator: the map menu's role button
// opens it (SceneNavigator::toRoleGrowth). Safe to call again.
void InstallGrowth();
