#pragma once
// The developer console's door: shows the console layer over the running
// scene (the world map's "btnConsole", and F12 on the desktop, both only
// while the General setting "ShowConsole" is on).
class ConsoleImpl;

class AppConsole {
 public:
  // Adds a new console layer to the running scene at local z 1000; null when
  // there is no scene or the layer cannot be made.
  static ConsoleImpl* Show();
  // Removes the console when shown, else shows it when "ShowConsole" is on.
  static void Toggle();
  static bool IsShown();
  // Makes F12 call Toggle (the desktop host).
  static void InstallToggleKey();
};
