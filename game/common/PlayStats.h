#pragma once
// Counts of what the board's own rules did during the current level, for
// the headless runner's report and tests. Plain named counters, so each
// rule adds its own; the level start zeroes them.
struct PlayStats {
  int explosions = 0;        // explosions that hit at least one cell
  int cellsExploded = 0;     // cells hit by them (each once per explosion)
  int roleSkillThrows = 0;   // role skill entities thrown onto the board
  int enemySkillThrows = 0;  // enemy skill entities thrown onto the board
  int transforms = 0;        // pieces a connected transformer turned
  int expansions = 0;        // expansionists that spread
  int eruptions = 0;         // entities thrown by eruptors
  int breaks = 0;            // pieces breakers jumped on

  int MechanismActions() const { return expansions + eruptions + breaks + transforms; }
  void Reset() { *this = PlayStats(); }
  void Add(const PlayStats& o) {
    explosions += o.explosions;
    cellsExploded += o.cellsExploded;
    roleSkillThrows += o.roleSkillThrows;
    enemySkillThrows += o.enemySkillThrows;
    transforms += o.transforms;
    expansions += o.expansions;
    eruptions += o.eruptions;
    breaks += o.breaks;
  }

  static PlayStats& Get() {
    static PlayStats stats;
    return stats;
  }
};
