#pragma once
// Every module that fills seams of the modules below it, installed in layer
// order, and the list of every seam with whether it is live. The loading
// sequence installs once loaded (GameStartup::Finish); the headless runner
// and the tests reach the same installs through the same load.
//
// The seams, by the module that declares them (one header each):
//   app/AppSlots.h            navigator scene changes, the start-up load
//   entity/EntitySlots.h      tracker callbacks of the factories, sounds
//   board/BoardSlots.h        the level scene launcher
//   gameplay/GameplaySlots.h  the connection's pieces, the round, the
//                             collector, the level scene's HUD and guide,
//                             the runner's checks
//   outcome/OutcomeSlots.h    the game end's presenter
//   console/ConsoleSlots.h    the console's screen refreshes
//   growth/GrowthSlots.h      the growth scene's lesson
//   worldmap/WorldMapSlots.h  the map's lessons
#include <string>
#include <vector>

#include "common/SlotState.h"

// entity, gameplay, outcome, rewards, hud, growth, worldmap, guide. Safe to
// call again; each slot has one writer.
void InstallGame();

// Every declared seam, bottom module first.
SlotList ListSlots();
// "module.name" of each seam a start-up install should have filled and has
// not (the runner's own slots are left out).
std::vector<std::string> MissingSlots();
// One line per seam: "slot <module>.<name> <- <installer>: live|empty".
std::string DescribeSlots();
