/*
 * Maps two fixed names to the matching calls on the registered world map menu and passes their
 * result back.
 */
#include "worldmap/OpenMapWindow.h"

#include "common/InstanceGlobalAccess.h"
#include "worldmap/UiWorldMap.h"

bool OpenMapWindow(const std::string& name) {
  UiWorldMap* menu = InstanceGlobalAccess<UiWorldMap>::GetInstance();
  if (menu == nullptr) return false;
  if (name == "dailyreward") return menu->OpenDailyReward();
  if (name == "slotmachine") return menu->OpenSlotMachine();
  return false;
}
