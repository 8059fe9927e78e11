#pragma once
// What happened on the board since the last Reset, counted for the headless
// runner's report (the runner resets it when a level starts). Plain named
// fields, so each board rule adds its own counts.
struct RoundStats {
  int explosions = 0;     // explosions that hit at least one cell
  int cellsExploded = 0;  // cells hit by them (each once per explosion)

  void Add(const RoundStats& o) {
    explosions += o.explosions;
    cellsExploded += o.cellsExploded;
  }

  static RoundStats& Get() {
    static RoundStats stats;
    return stats;
  }
  static void Reset() { Get() = RoundStats(); }
};
