/*
 * Fills the slots through which modules call each other, and reports on their state. InstallGame
 * runs each module's installer, while ListSlots gathers the modules' own lists into one, which
 * MissingSlots and DescribeSlots read afresh on every call. Both reports therefore show the slots
 * as they are at that moment, and MissingSlots tells what is still empty after an install.
 */
#include "startup/GameInstall.h"

#include "app/AppSlots.h"
#include "board/BoardSlots.h"
#include "console/ConsoleSlots.h"
#include "entity/EntitySlots.h"
#include "entity/FactoryRegistration.h"
#include "gameplay/GameplayInstall.h"
#include "gameplay/GameplaySlots.h"
#include "growth/GrowthInstall.h"
#include "growth/GrowthSlots.h"
#include "guide/GuideInstall.h"
#include "hud/HudInstall.h"
#include "outcome/OutcomeInstall.h"
#include "outcome/OutcomeSlots.h"
#include "rewards/RewardsInstall.h"
#include "startup/GameStartup.h"
#include "worldmap/WorldMapInstall.h"
#include "worldmap/WorldMapSlots.h"

namespace {
// Code below the entry (the runner's set-up) reaches the start-up load
// before anything is installed, so this one slot is filled when the
// library loads.
const bool g_loadPlugged = (AppSlots::Get().loadGame = &GameStartup::LoadForLevels, true);
}  // namespace

void InstallGame() {
  FactoryRegistration::Install();
  InstallGameplay();
  InstallOutcome();
  InstallRewards();
  InstallHud();
  InstallGrowth();
  InstallWorldMap();
  InstallGuide();
}

SlotList ListSlots() {
  SlotList all;
  // The order here is the order of both reports. A new module's list must be added, or its empty
  // slots go unnoticed.
  for (const SlotList& module : {AppSlots::List(), EntitySlots::List(), BoardSlots::List(), GameplaySlots::List(),
                                 OutcomeSlots::List(), ConsoleSlots::List(), GrowthSlots::List(),
                                 WorldMapSlots::List()})
    all.insert(all.end(), module.begin(), module.end());
  return all;
}

std::vector<std::string> MissingSlots() {
  std::vector<std::string> missing;
  // Slots whose installer is "runner" may be empty, as they are not counted as missing. Any other
  // empty slot x of module m is returned as "m.x".
  for (const SlotState& slot : ListSlots())
    if (!slot.live && slot.installer != "runner") missing.push_back(slot.module + "." + slot.name);
  return missing;
}

std::string DescribeSlots() {
  std::string out;
  // An empty slot x of module m with installer i gives the line "slot m.x <- i: empty".
  for (const SlotState& slot : ListSlots())
    out += "slot " + slot.module + "." + slot.name + " <- " + slot.installer + ": " + (slot.live ? "live" : "empty") +
           "\n";
  return out;
}
