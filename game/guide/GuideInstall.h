#pragma once
// The tutorials plugged into the scenes they teach in: the in-level guide
// into the level scene (GameplaySlots::makeGuide), the lessons of the map
// and of the growth scene into theirs (WorldMapSlots, GrowthSlots). Each
// lesson runs only while GuideSwitch is on. Safe to call again.
void InstallGuide();
