#pragma once
// The campaign's balance: for every level and bot the runs played, how
// they ended and the steps left on the wins; written as JSON, as a
// Markdown table and as an SVG chart (win rate with its 95% interval, and
// the steps left on a win).
#include <string>
#include <vector>

struct WinInterval {
  double low = 0.0;
  double high = 0.0;
};

// The Wilson score interval of `wins` successes in `runs` trials at the
// normal quantile z (1.96 for 95%). Unlike the plain normal interval it
// stays inside [0, 1] and is not empty at 0 or `runs` wins. No runs: [0, 1].
WinInterval WilsonInterval(long wins, long runs, double z = 1.959963984540054);

struct BalanceCell {
  long runs = 0;
  long wins = 0;
  long losses = 0;
  long softLocks = 0;
  long errors = 0;
  long stepsLeftOnWins = 0;  // summed over the wins

  double WinRate() const { return runs > 0 ? static_cast<double>(wins) / static_cast<double>(runs) : 0.0; }
  WinInterval Interval() const { return WilsonInterval(wins, runs); }
  bool HasWins() const { return wins > 0; }
  double MeanStepsLeft() const {
    return wins > 0 ? static_cast<double>(stepsLeftOnWins) / static_cast<double>(wins) : 0.0;
  }
};

struct BalanceLevel {
  std::string id;
  int steps = 0;                   // the level's steps
  std::vector<BalanceCell> cells;  // one per bot, in the report's bot order
};

class BalanceReport {
 public:
  std::vector<std::string> bots;
  std::vector<BalanceLevel> levels;
  long runs = 0;  // per level and bot
  long seed = 1;  // run i is seeded with seed + i

  std::string Json() const;
  // `chart` is how the Markdown names the SVG (empty: no picture link).
  std::string Markdown(const std::string& chart = "balance.svg") const;
  std::string Svg() const;
};
