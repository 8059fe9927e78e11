#pragma once
// The world map plugged into the modules below it: the scene changes lower
// code asks for ("back to the map", "into a level": SceneNavigator) and the
// console's refreshes of the level-start window and the map (ConsoleHooks).
// Safe to call again.
void InstallWorldMap();
