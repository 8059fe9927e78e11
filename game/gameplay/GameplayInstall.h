#pragma once
// The gameplay module's own pieces into its connection slots (GameplaySlots):
// the hint, the transformations, the skill prompt, the bomb mover and the
// explosion scope display. Safe to call again; the level scene calls it as
// it loads, so a test that reset the slots still plays with the real pieces.
void InstallGameplay();
