/*
 * Turns the tallies of a bot campaign into three texts: JSON, a Markdown table and an SVG chart.
 * All three pair a level's cells with the bots by index, so both lists must keep the same order; a
 * level with fewer cells than bots is accepted, and each format shows the gap in its own way.
 * Rates, intervals and means are not stored but worked out from the raw counts through
 * BalanceCell, whose Interval() comes back to WilsonInterval here. The three methods are const and
 * build their text afresh, so once the fields are filled they can be called in any order.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "ReportText.h"
#include "SvgWriter.h"

namespace {


// Markdown cells cannot hold a bar or a line break.
std::string MdText(const std::string& s) {
  std::string out;
  // Each byte is replaced on its own, so a "\r\n" pair becomes two spaces.
  for (char c : s) {
    if (c == '|') out += "\\|";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

// A bot's colour on the chart; the usual three keep theirs whatever the order.
std::string BotColour(const std::string& bot, size_t index) {
  if (bot == "random") return "#8c8c8c";
  if (bot == "greedy") return "#1f6fb4";
  if (bot == "lookahead") return "#d95f02";
  static const char* kMore[] = {"#1b9e77", "#7570b3", "#e7298a", "#66a61e", "#a6761d"};
  // The index is the bot's place in the whole list, not among the unnamed ones: after the usual
  // three, a fourth bot at index 3 gets #66a61e. Other bots five places apart share a colour.
  return kMore[index % (sizeof kMore / sizeof kMore[0])];
}

}  // namespace

WinInterval WilsonInterval(long wins, long runs, double z) {
  if (runs <= 0) return {0.0, 1.0};
  const double n = static_cast<double>(runs);
  // The clamp keeps p * (1 - p) from going negative, so the square root below stays real even if
  // wins lies outside 0 to runs.
  const double p = std::clamp(static_cast<double>(wins) / n, 0.0, 1.0);
  const double z2 = z * z;
  // The centre is p drawn towards one half, more strongly the fewer the runs. For 8 wins in 10 at
  // z = 1.96, p is 0.8, the centre about 0.717 and half about 0.227, which gives roughly 0.490 to
  // 0.943.
  const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
  const double half = z / (1.0 + z2 / n) * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
  // At 0 or n wins one bound is exact; rounding must not move it.
  return {wins <= 0 ? 0.0 : std::max(0.0, centre - half), wins >= runs ? 1.0 : std::min(1.0, centre + half)};
}

std::string BalanceReport::Json() const {
  std::ostringstream out;
  // The interval label is fixed text. It holds because Interval() uses the default z of
  // WilsonInterval; another z there needs another label here.
  out << "{\n  \"runs\": " << runs << ",\n  \"seed\": " << seed << ",\n  \"interval\": \"wilson 95%\",\n  \"bots\": [";
  for (size_t b = 0; b < bots.size(); ++b) out << (b ? ", " : "") << ReportText::Json(bots[b]);
  out << "],\n  \"levels\": [";
  for (size_t l = 0; l < levels.size(); ++l) {
    const BalanceLevel& level = levels[l];
    out << (l ? "," : "") << "\n    {\"level\": " << ReportText::Json(level.id) << ", \"steps\": " << level.steps
        << ", \"bots\": {";
    // A bot without a cell in this level is left out of the object, whereas the Markdown table
    // fills its place.
    for (size_t b = 0; b < bots.size() && b < level.cells.size(); ++b) {
      const BalanceCell& c = level.cells[b];
      const WinInterval ci = c.Interval();
      // The mean is null without a win, so that a reader can tell "never won" from "won with 0
      // steps left".
      out << (b ? ", " : "") << "\n      " << ReportText::Json(bots[b]) << ": {\"runs\": " << c.runs << ", \"wins\": " << c.wins
          << ", \"losses\": " << c.losses << ", \"soft_locks\": " << c.softLocks << ", \"errors\": " << c.errors
          << ", \"win_rate\": " << ReportText::Fixed(c.WinRate(), 4) << ", \"win_rate_low\": " << ReportText::Fixed(ci.low, 4)
          << ", \"win_rate_high\": " << ReportText::Fixed(ci.high, 4) << ", \"mean_steps_left_on_win\": "
          << (c.HasWins() ? ReportText::Fixed(c.MeanStepsLeft(), 2) : std::string("null")) << "}";
    }
    out << "}}";
  }
  out << "\n  ]\n}\n";
  return out.str();
}

std::string BalanceReport::Markdown(const std::string& chart) const {
  std::ostringstream out;
  out << "# Campaign balance\n\n";
  out << runs << " runs per level and bot (run i seeded with " << seed << " + i, each from a fresh profile). "
      << "Win rate in percent with its 95% Wilson score interval; steps left: the mean over the wins "
      << "(a dash where the bot never won). Written by `quillmere-sim --campaign-report DIR --runs " << runs
      << " --seed " << seed << "`; the first-run level \"Demo\" is not part of the campaign.\n\n";
  if (!chart.empty()) out << "![Win rate and steps left per level](" << chart << ")\n\n";
  out << "| level | steps |";
  for (const std::string& bot : bots) out << " " << MdText(bot) << " win % |";
  for (const std::string& bot : bots) out << " " << MdText(bot) << " steps left |";
  out << " soft locks, errors |\n|---|---:|";
  // The separator row needs one mark per header cell: level, steps, two for each bot and the
  // closing column. Three bots make nine.
  for (size_t i = 0; i < 2 * bots.size(); ++i) out << "---:|";
  out << "---:|\n";
  for (const BalanceLevel& level : levels) {
    out << "| " << MdText(level.id) << " | " << level.steps << " |";
    // Summed over all bots, because the last column is not split by bot.
    long problems = 0, errors = 0;
    for (size_t b = 0; b < bots.size(); ++b) {
      // An empty cell stands in for a missing one, so the row keeps its column count. It reads 0.0
      // (0.0–100.0), and a dash for the steps left.
      const BalanceCell c = b < level.cells.size() ? level.cells[b] : BalanceCell{};
      const WinInterval ci = c.Interval();
      out << " " << ReportText::Fixed(100.0 * c.WinRate(), 1) << " (" << ReportText::Fixed(100.0 * ci.low, 1) << "–" << ReportText::Fixed(100.0 * ci.high, 1)
          << ") |";
      problems += c.softLocks;
      errors += c.errors;
    }
    // A second pass over the bots, since the header puts every win column before the first
    // steps-left column.
    for (size_t b = 0; b < bots.size(); ++b) {
      const BalanceCell c = b < level.cells.size() ? level.cells[b] : BalanceCell{};
      out << " " << (c.HasWins() ? ReportText::Fixed(c.MeanStepsLeft(), 1) : std::string("–")) << " |";
    }
    out << " " << problems << ", " << errors << " |\n";
  }
  return out.str();
}

std::string BalanceReport::Svg() const {
  const double width = 1000, height = 780;
  const double left = 72, right = 24;
  const double rateTop = 92, rateBottom = 452;   // the win-rate panel
  const double stepsTop = 522, stepsBottom = 712; // the steps-left panel
  const double plotWidth = width - left - right;
  const size_t n = levels.size();
  // Each level gets an equal slice of the plot: 904 units wide, so 90.4 each for ten levels.
  // Without levels the whole width stands in and nothing is divided by zero.
  const double band = n > 0 ? plotWidth / static_cast<double>(n) : plotWidth;
  auto xAt = [&](size_t level, size_t bot) {
    // Bots side by side within a level, so the whiskers do not hide each other.
    const double spread = std::min(band * 0.2, 7.0);
    // Centres the group on the middle of the level's band: three bots sit at -1, 0 and +1 spreads,
    // two at -0.5 and +0.5.
    const double offset = (static_cast<double>(bot) - (static_cast<double>(bots.size()) - 1.0) / 2.0) * spread;
    return left + (static_cast<double>(level) + 0.5) * band + offset;
  };
  // Starting at 1 keeps the scale's domain from being empty when no bot won a level.
  double maxSteps = 1.0;
  for (const BalanceLevel& level : levels)
    for (const BalanceCell& c : level.cells)
      if (c.HasWins()) maxSteps = std::max(maxSteps, c.MeanStepsLeft());
  // SVG's y grows downwards, so the range is given bottom first: a rate of 0 lands at 452, 0.5 at
  // 272 and 1 at 92.
  const LinearScale rateY(0.0, 1.0, rateBottom, rateTop);
  // Only the ticks are wanted here, and they depend on the domain alone, so the range 0 to 1 is
  // arbitrary.
  const std::vector<double> stepTicks = LinearScale(0.0, maxSteps, 0, 1).Ticks(4);
  // The last tick may lie below the largest mean: for 13 the ticks are 0, 5 and 10, and the axis
  // must still reach 13.
  const double stepsMax = std::max(maxSteps, stepTicks.empty() ? maxSteps : stepTicks.back());
  const LinearScale stepsY(0.0, stepsMax, stepsBottom, stepsTop);

  SvgWriter svg(width, height);
  svg.Rect(0, 0, width, height, {{"fill", "white"}});
  // This group gives the text below its font and colour. It stays open to the end, where Finish
  // closes it together with the root.
  svg.Open("g", {{"font-family", "DejaVu Sans, Arial, sans-serif"}, {"font-size", "12"}, {"fill", "#222"}});
  svg.Text(left, 30, "Campaign balance: " + std::to_string(runs) + " runs per level and bot, seed " + std::to_string(seed),
           {{"font-size", "17"}, {"font-weight", "bold"}});

  // Legend.
  double lx = left;
  for (size_t b = 0; b < bots.size(); ++b) {
    const std::string colour = BotColour(bots[b], b);
    svg.Line(lx, 56, lx + 24, 56, {{"stroke", colour}, {"stroke-width", "2"}});
    svg.Circle(lx + 12, 56, 3.5, {{"fill", colour}});
    svg.Text(lx + 30, 60, bots[b]);
    // The entry's width is estimated at 8 units per byte of the name, as the text is not measured:
    // "greedy" advances by 40 + 48 + 24 = 112.
    lx += 40 + 8.0 * static_cast<double>(bots[b].size()) + 24;
  }
  svg.Line(lx, 50, lx, 62, {{"stroke", "#444"}});
  svg.Line(lx - 3, 50, lx + 3, 50, {{"stroke", "#444"}});
  svg.Line(lx - 3, 62, lx + 3, 62, {{"stroke", "#444"}});
  svg.Text(lx + 9, 60, "95% interval (Wilson score)");

  // Draws the frame, grid and labels of one panel. Ticks arrive as finished y positions with their
  // labels, so both panels share this code despite their different scales.
  auto panel = [&](double top, double bottom, const std::vector<std::pair<double, std::string>>& yTicks,
                   const std::string& title) {
    svg.Rect(left, top, plotWidth, bottom - top, {{"fill", "none"}, {"stroke", "#999"}});
    for (const auto& [y, label] : yTicks) {
      svg.Line(left, y, left + plotWidth, y, {{"stroke", "#e4e4e4"}});
      svg.Line(left - 4, y, left, y, {{"stroke", "#666"}});
      svg.Text(left - 7, y + 4, label, {{"text-anchor", "end"}});
    }
    for (size_t l = 0; l < n; ++l) {
      const double x = left + (static_cast<double>(l) + 0.5) * band;
      svg.Line(x, bottom, x, bottom + 4, {{"stroke", "#666"}});
      svg.Text(x, bottom + 17, levels[l].id, {{"text-anchor", "middle"}, {"font-size", n > 20 ? "10" : "12"}});
    }
    const double mid = (top + bottom) / 2.0;
    // The rotation turns about the text's own anchor point, so the title turns upright without
    // moving away from the panel's middle.
    svg.Text(18, mid, title,
             {{"text-anchor", "middle"}, {"transform", "rotate(-90 18 " + SvgWriter::Number(mid) + ")"}});
  };

  std::vector<std::pair<double, std::string>> rateTicks;
  // Five intervals over 0 to 1 give a step of 0.2, hence labels from 0% to 100% by twenties.
  for (double t : rateY.Ticks(5)) rateTicks.emplace_back(rateY(t), ReportText::Fixed(100.0 * t, 0) + "%");
  panel(rateTop, rateBottom, rateTicks, "win rate");
  std::vector<std::pair<double, std::string>> stepTickLabels;
  for (double t : stepsY.Ticks(4)) stepTickLabels.emplace_back(stepsY(t), SvgWriter::Number(t));
  panel(stepsTop, stepsBottom, stepTickLabels, "steps left on a win");
  svg.Text(left + plotWidth / 2.0, height - 30, "level", {{"text-anchor", "middle"}, {"font-size", "13"}});
  svg.Text(left + plotWidth / 2.0, height - 12, "steps left on a win: mean over the winning runs; no point where the bot never won",
           {{"text-anchor", "middle"}, {"font-size", "11"}, {"fill", "#666"}});

  for (size_t b = 0; b < bots.size(); ++b) {
    const std::string colour = BotColour(bots[b], b);
    svg.Open("g", {{"class", "bot"}, {"data-bot", bots[b]}});
    // The line is drawn before the whiskers and dots, because later SVG elements paint over
    // earlier ones.
    std::vector<std::pair<double, double>> rateLine;
    for (size_t l = 0; l < n; ++l) {
      // A level without runs gets no point, and the line joins its neighbours straight across the
      // gap, unlike the steps-left line below.
      if (b >= levels[l].cells.size() || levels[l].cells[b].runs == 0) continue;
      rateLine.emplace_back(xAt(l, b), rateY(levels[l].cells[b].WinRate()));
    }
    svg.Polyline(rateLine, {{"stroke", colour}, {"stroke-width", "1.6"}, {"stroke-opacity", "0.75"}});
    for (size_t l = 0; l < n; ++l) {
      if (b >= levels[l].cells.size() || levels[l].cells[b].runs == 0) continue;
      const BalanceCell& c = levels[l].cells[b];
      const WinInterval ci = c.Interval();
      const double x = xAt(l, b);
      svg.Line(x, rateY(ci.low), x, rateY(ci.high), {{"stroke", colour}, {"stroke-width", "1.2"}});
      svg.Line(x - 2.5, rateY(ci.low), x + 2.5, rateY(ci.low), {{"stroke", colour}});
      svg.Line(x - 2.5, rateY(ci.high), x + 2.5, rateY(ci.high), {{"stroke", colour}});
      // Opened as a container instead of using Circle(), because it holds a title child, which
      // browsers show as a tooltip. The Close() below belongs to it.
      svg.Open("circle", {{"cx", SvgWriter::Number(x)}, {"cy", SvgWriter::Number(rateY(c.WinRate()))}, {"r", "3.2"},
                          {"fill", colour}});
      svg.TextElement("title", bots[b] + ", level " + levels[l].id + ": " + ReportText::Fixed(100.0 * c.WinRate(), 1) + "% (" +
                         ReportText::Fixed(100.0 * ci.low, 1) + "-" + ReportText::Fixed(100.0 * ci.high, 1) + ")");
      svg.Close();
    }
    // The steps left break where the bot never won.
    std::vector<std::pair<double, double>> run;
    auto flush = [&] {
      // A run of one point needs no line, as its dot is already drawn. With wins on the first,
      // second and fourth levels only, a line joins the first two and the fourth stands alone.
      if (run.size() > 1) svg.Polyline(run, {{"stroke", colour}, {"stroke-width", "1.6"}, {"stroke-opacity", "0.75"}});
      run.clear();
    };
    for (size_t l = 0; l < n; ++l) {
      const bool has = b < levels[l].cells.size() && levels[l].cells[b].HasWins();
      if (!has) {
        flush();
        continue;
      }
      const double x = xAt(l, b), y = stepsY(levels[l].cells[b].MeanStepsLeft());
      run.emplace_back(x, y);
      svg.Circle(x, y, 3.2, {{"fill", colour}});
    }
    // Draws the run that reaches the last level, which no gap has ended.
    flush();
    svg.Close();
  }
  return svg.Finish();
}
