#pragma once
// Counts of what the board's own rules did during the current level, for
// the headless runner's report and tests. Plain counters; the level scene
// zeroes them when a level starts.
struct PlayStats {
  int roleSkillThrows = 0;   // role skill entities thrown onto the board
  int enemySkillThrows = 0;  // enemy skill entities thrown onto the board
  int transforms = 0;        // pieces a connected transformer turned
  int expansions = 0;        // expansionists that spread
  int eruptions = 0;         // entities thrown by eruptors
  int breaks = 0;            // pieces breakers jumped on

  int MechanismActions() const { return expansions + eruptions + breaks + transforms; }
  void Reset() { *this = PlayStats(); }

  static PlayStats& Get() {
    static PlayStats stats;
    return stats;
  }
};
