#pragma once
// The outcome plugged into the modules below it: the tracker behind the
// factories' dying and impact callbacks (entity) and behind every collected
// entity (gameplay), the combo display of the connection layer. Safe to
// call again; a level's GameOutcome::Attach calls it too.
void InstallOutcome();
