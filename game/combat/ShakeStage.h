#pragma once
// A strong (level 2) hit shakes the stage.
void ShakeStage(int level);
