// The runner's balance report: the interval maths, our SVG writer (escaping,
// numbers, scales, a document an XML parser reads back), the report's three
// texts, and the report the runner writes for a few levels and runs.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "SvgWriter.h"
#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

// Checks the bounds against fixed numbers, including both extremes. With 0 wins in 10 runs the
// upper bound is z² / (n + z²) = 3.8415 / 13.8415 = 0.277533, and 10 wins in 10 mirror it: 1 -
// 0.277533 = 0.722467.
TEST(WilsonInterval, MatchesTheScoreFormula) {
  struct Case {
    long wins, runs;
    double low, high;
  };
  // Reference values from the closed form at z = 1.959964.
  const Case cases[] = {
      {0, 10, 0.0, 0.277533},      {10, 10, 0.722467, 1.0},      {5, 10, 0.236593, 0.763407},
      {81, 263, 0.255289, 0.366210}, {1, 500, 0.000353, 0.011241}, {450, 500, 0.870578, 0.923322},
  };
  for (const Case& c : cases) {
    const WinInterval ci = WilsonInterval(c.wins, c.runs);
    // The tolerance matches the six decimals of the reference values.
    EXPECT_NEAR(ci.low, c.low, 1e-6) << c.wins << "/" << c.runs;
    EXPECT_NEAR(ci.high, c.high, 1e-6) << c.wins << "/" << c.runs;
  }
}

TEST(WilsonInterval, StaysInsideZeroOneAndHoldsTheRate) {
  // No runs say nothing; the bounds at 0 and all wins are exact.
  EXPECT_EQ(WilsonInterval(0, 0).low, 0.0);
  // With no runs the interval is the whole range, so the function has to handle zero runs without
  // dividing by them.
  EXPECT_EQ(WilsonInterval(0, 0).high, 1.0);
  // The comparison has no tolerance. At 0 wins the centre and the half-width are equal on paper,
  // but rounding could leave a tiny remainder, which would fail here.
  EXPECT_EQ(WilsonInterval(0, 3).low, 0.0);
  EXPECT_EQ(WilsonInterval(3, 3).high, 1.0);
  for (long runs : {1L, 2L, 7L, 100L, 500L}) {
    // About 13 steps for large counts: 500 runs advance by 38. The lower limit of 1 matters for
    // fewer than 13 runs, where the division gives 0 and the loop would never end.
    for (long wins = 0; wins <= runs; wins += std::max(1L, runs / 13)) {
      const WinInterval ci = WilsonInterval(wins, runs);
      const double p = static_cast<double>(wins) / static_cast<double>(runs);
      EXPECT_GE(ci.low, 0.0);
      EXPECT_LE(ci.high, 1.0);
      EXPECT_LE(ci.low, p) << wins << "/" << runs;
      EXPECT_GE(ci.high, p) << wins << "/" << runs;
      // Strict, because even a bot that won or lost every run keeps some uncertainty.
      EXPECT_LT(ci.low, ci.high);
    }
  }
  // More runs, a narrower interval around the same rate.
  const WinInterval few = WilsonInterval(5, 10), many = WilsonInterval(250, 500);
  // At a rate of one half the width falls from about 0.53 with 10 runs to about 0.09 with 500.
  EXPECT_LT(many.high - many.low, few.high - few.low);
}

// Covers the five characters XML reserves. The mixed case also guards the order of replacement:
// escaping the ampersand after the angle brackets would turn "&lt;" into "&amp;lt;".
TEST(SvgWriter, EscapesTextAndAttributesForXml) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"say \"hi\" 'there'", "say &quot;hi&quot; &apos;there&apos;"},
      {"&amp;", "&amp;amp;"},                  // escaped once, not decoded
      {std::string("bel\x07l\x01", 6), "bell"}, // XML 1.0 cannot hold these
      {"tab\tline\n", "tab\tline\n"},
      {"Grüße", "Grüße"},  // UTF-8 passes through
  };
  for (const Case& c : cases) EXPECT_EQ(SvgWriter::Escape(c.in), c.out) << c.in;
}

// Numbers carry at most two decimals with trailing zeros dropped, though the zeros of a whole
// number such as 1000 must survive.
TEST(SvgWriter, NumbersAreShortAndAlwaysValid) {
  EXPECT_EQ(SvgWriter::Number(1.5), "1.5");
  EXPECT_EQ(SvgWriter::Number(2.0), "2");
  EXPECT_EQ(SvgWriter::Number(1000.0), "1000");
  EXPECT_EQ(SvgWriter::Number(0.126), "0.13");
  // Rounds to zero and has to lose its sign too, so "-0" never reaches the document.
  EXPECT_EQ(SvgWriter::Number(-0.001), "0");
  EXPECT_EQ(SvgWriter::Number(-12.25), "-12.25");
  // NaN and infinity have no valid SVG spelling, so they are written as 0.
  EXPECT_EQ(SvgWriter::Number(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(SvgWriter::Number(std::numeric_limits<double>::infinity()), "0");
}

TEST(LinearScale, MapsDomainOntoRange) {
  const LinearScale up(0.0, 1.0, 400.0, 100.0);  // an axis drawn upward
  EXPECT_DOUBLE_EQ(up(0.0), 400.0);
  EXPECT_DOUBLE_EQ(up(1.0), 100.0);
  // 400 + 0.25 * (100 - 400) = 325; the range may run backwards.
  EXPECT_DOUBLE_EQ(up(0.25), 325.0);
  const LinearScale flat(3.0, 3.0, 0.0, 10.0);
  EXPECT_DOUBLE_EQ(flat(3.0), 5.0);  // one point: the middle, not a division by zero
  // Values off the single point must not produce NaN either.
  EXPECT_FALSE(std::isnan(flat(7.0)));
}

// The count is a wish, not a promise: 0 to 17 with 4 asks for steps of 4.25, which become 5. The
// ticks then stop at 15, since 20 would lie outside the domain.
TEST(LinearScale, TicksAreRoundAndCoverTheDomain) {
  struct Case {
    double d0, d1;
    int count;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0.0, 1.0, 5, {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {0.0, 17.0, 4, {0.0, 5.0, 10.0, 15.0}},
      {0.0, 3.2, 4, {0.0, 1.0, 2.0, 3.0}},
      {-1.0, 1.0, 4, {-1.0, -0.5, 0.0, 0.5, 1.0}},
      {2.0, 2.0, 4, {2.0}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = LinearScale(c.d0, c.d1, 0, 1).Ticks(c.count);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.d0 << ".." << c.d1;
    // The tolerance is needed because a tick such as 3 * 0.2 is not exactly 0.6 in floating point.
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << c.d0 << ".." << c.d1;
  }
}

// Builds the data shared by the SVG and the text tests. Cells stand in the order of the bots, and
// each holds runs, wins, losses, soft locks, errors and the steps left summed over the wins.
// Several expected strings below are derived from these numbers, so change them together.
BalanceReport SampleReport() {
  BalanceReport r;
  r.runs = 10;
  r.seed = 7;
  // The third name holds characters that need escaping in XML and in JSON.
  r.bots = {"random", "greedy", "odd <bot> & \"co\""};
  BalanceLevel one{"1", 9, {}};
  one.cells = {BalanceCell{10, 2, 8, 0, 0, 4}, BalanceCell{10, 9, 1, 0, 0, 27}, BalanceCell{10, 10, 0, 0, 0, 50}};
  BalanceLevel two{"2|b", 20, {}};
  // The random bot wins nothing here and has one soft lock, which exercises the missing average
  // and the gap in its line.
  two.cells = {BalanceCell{10, 0, 9, 1, 0, 0}, BalanceCell{10, 5, 5, 0, 0, 40}, BalanceCell{10, 6, 4, 0, 0, 30}};
  r.levels = {one, two};
  return r;
}

// Parses the chart instead of comparing text, so the layout may change as long as the structure of
// each bot's group stays.
TEST(BalanceReport, SvgIsWellFormedAndDrawsEachBotsPointsAndWhiskers) {
  const BalanceReport r = SampleReport();
  const std::string text = r.Svg();
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS) << doc.ErrorStr();
  const tinyxml2::XMLElement* svg = doc.RootElement();
  ASSERT_NE(svg, nullptr);
  EXPECT_STREQ(svg->Name(), "svg");
  EXPECT_STREQ(svg->Attribute("xmlns"), "http://www.w3.org/2000/svg");

  // Every text of the chart, decoded: the odd bot's name comes back whole.
  std::vector<std::string> texts;
  std::vector<const tinyxml2::XMLElement*> botGroups;
  // Walks the tree with an explicit stack. Elements come out in no useful order, so later checks
  // find texts by value and bots by attribute.
  std::vector<const tinyxml2::XMLElement*> stack{svg};
  while (!stack.empty()) {
    const tinyxml2::XMLElement* e = stack.back();
    stack.pop_back();
    if (std::string(e->Name()) == "text" && e->GetText() != nullptr) texts.push_back(e->GetText());
    // The two-argument form returns null unless the attribute has exactly this value.
    if (e->Attribute("class", "bot")) botGroups.push_back(e);
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) stack.push_back(c);
  }
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("odd <bot> & \"co\"")) << "legend";
  EXPECT_TRUE(has("random"));
  EXPECT_TRUE(has("greedy"));
  EXPECT_TRUE(has("1"));
  EXPECT_TRUE(has("2|b"));
  EXPECT_TRUE(has("100%"));
  EXPECT_TRUE(has("0%"));
  EXPECT_TRUE(has("win rate"));
  EXPECT_TRUE(has("steps left on a win"));
  EXPECT_TRUE(has("level"));

  ASSERT_EQ(botGroups.size(), 3u);
  for (const tinyxml2::XMLElement* g : botGroups) {
    int points = 0, whiskerLines = 0, lines = 0, stepsPoints = 0;
    for (const tinyxml2::XMLElement* c = g->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
      const std::string name = c->Name();
      // Both panels draw circles; only the win-rate ones carry a title child, and that is how they
      // are told apart.
      if (name == "circle" && c->FirstChildElement("title") != nullptr) ++points;
      else if (name == "circle") ++stepsPoints;
      else if (name == "line") ++whiskerLines;
      else if (name == "polyline") ++lines;
    }
    EXPECT_EQ(points, 2) << "one win-rate point per level";
    EXPECT_EQ(whiskerLines, 2 * 3) << "a whisker and two caps per level";
    // The random bot has a single level with wins, so it gets one steps-left point and no second
    // polyline: a line needs two neighbouring points.
    const bool wonBoth = std::string(g->Attribute("data-bot")) != "random";
    EXPECT_EQ(stepsPoints, wonBoth ? 2 : 1) << "no steps-left point where the bot never won";
    EXPECT_EQ(lines, wonBoth ? 2 : 1) << "the steps-left line breaks where the bot never won";
  }
}

// Uses one bot and one level, so the group found holds exactly one whisker and its point.
TEST(BalanceReport, SvgWhiskersSpanTheInterval) {
  BalanceReport r;
  r.runs = 10;
  r.bots = {"greedy"};
  r.levels = {BalanceLevel{"1", 9, {BalanceCell{10, 5, 5, 0, 0, 10}}}};
  const std::string text = r.Svg();
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* group = nullptr;
  for (const tinyxml2::XMLElement* g = doc.RootElement()->FirstChildElement("g")->FirstChildElement("g"); g != nullptr;
       g = g->NextSiblingElement("g"))
    if (g->Attribute("class", "bot")) group = g;
  ASSERT_NE(group, nullptr);
  // Relies on drawing order: the whisker itself must come before its caps, and the win-rate circle
  // before the steps-left one.
  const tinyxml2::XMLElement* whisker = group->FirstChildElement("line");
  ASSERT_NE(whisker, nullptr);
  const tinyxml2::XMLElement* point = group->FirstChildElement("circle");
  ASSERT_NE(point, nullptr);
  // The win-rate panel runs from y 452 (0%) up to y 92 (100%).
  const LinearScale y(0.0, 1.0, 452, 92);
  // Five wins in ten put the point at 452 - 0.5 * 360 = 272 and the whisker from about 366.83 up
  // to 177.17.
  const WinInterval ci = WilsonInterval(5, 10);
  // Coordinates are written with two decimals, so they can differ from the exact value by up to
  // 0.005.
  EXPECT_NEAR(whisker->DoubleAttribute("y1"), y(ci.low), 0.01);
  EXPECT_NEAR(whisker->DoubleAttribute("y2"), y(ci.high), 0.01);
  EXPECT_NEAR(point->DoubleAttribute("cy"), y(0.5), 0.01);
  EXPECT_DOUBLE_EQ(whisker->DoubleAttribute("x1"), point->DoubleAttribute("cx"));
}

// Looks for exact fragments, so column order, decimals and key order are all part of what is
// checked.
TEST(BalanceReport, MarkdownAndJsonCarryTheNumbers) {
  const BalanceReport r = SampleReport();
  const std::string md = r.Markdown("balance.svg");
  EXPECT_NE(md.find("![Win rate and steps left per level](balance.svg)"), std::string::npos);
  // The bot's name appears as it is here, unlike in the SVG, where it is escaped.
  EXPECT_NE(md.find("| level | steps | random win % | greedy win % | odd <bot> & \"co\" win % |"), std::string::npos) << md;
  // Level 1: random 2 of 10 wins, 4 steps left over 2 wins; greedy 9 of 10, 3 left on average.
  EXPECT_NE(md.find("| 1 | 9 | 20.0 (5.7–51.0) | 90.0 (59.6–98.2) | 100.0 (72.2–100.0) | 2.0 | 3.0 | 5.0 | 0, 0 |"),
            std::string::npos)
      << md;
  // A bar in a level id would split the row; the random bot never won level 2.
  EXPECT_NE(md.find("| 2\\|b | 20 | 0.0 (0.0–27.8) |"), std::string::npos) << md;
  // Averages divide by wins, not runs: 40 / 5 = 8.0 and 30 / 6 = 5.0. Without a win there is
  // nothing to divide by, hence the dash. The last column gives soft locks, then errors.
  EXPECT_NE(md.find("| – | 8.0 | 5.0 | 1, 0 |"), std::string::npos) << md;

  const std::string json = r.Json();
  EXPECT_NE(json.find("\"runs\": 10"), std::string::npos);
  EXPECT_NE(json.find("\"seed\": 7"), std::string::npos);
  EXPECT_NE(json.find("\"bots\": [\"random\", \"greedy\", \"odd <bot> & \\\"co\\\"\"]"), std::string::npos) << json;
  // The same figures as in the table, but as fractions with four decimals: 0.0567 here is 5.7
  // there.
  EXPECT_NE(json.find("\"random\": {\"runs\": 10, \"wins\": 2, \"losses\": 8, \"soft_locks\": 0, \"errors\": 0, "
                      "\"win_rate\": 0.2000, \"win_rate_low\": 0.0567, \"win_rate_high\": 0.5098, "
                      "\"mean_steps_left_on_win\": 2.00}"),
            std::string::npos)
      << json;
  // A missing average is null, which keeps it distinct from a real average of 0.
  EXPECT_NE(json.find("\"soft_locks\": 1, \"errors\": 0, \"win_rate\": 0.0000, \"win_rate_low\": 0.0000, "
                      "\"win_rate_high\": 0.2775, \"mean_steps_left_on_win\": null}"),
            std::string::npos)
      << json;
}

#ifdef QM_SIM_BIN

// Reads the bytes unchanged, so reports can be compared exactly. A file that cannot be opened
// reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The wins of `--level ID --bot B --runs N` as the ordinary runner counts them.
long RunnerWins(const std::string& level, const std::string& bot, int runs) {
  // The seed in this command has to match the one the campaign test passes, or the two win counts
  // would come from different games.
  int status = 0;
  const std::string out = RunCommand(std::string(QM_SIM_BIN) + " --level " + level + " --bot " + bot + " --runs " +
                                         std::to_string(runs) + " --seed 3 --json",
                                     &status);
  const size_t at = out.find("{\"summary\":true");
  // -1 cannot equal a real count, so missing output fails the caller's comparison.
  if (at == std::string::npos) return -1;
  const size_t wins = out.find("\"wins\":", at);
  // 7 is the length of the key with its quotes and colon; atol stops at the first character after
  // the digits.
  return wins == std::string::npos ? -1 : std::atol(out.c_str() + wins + 7);
}

TEST(CampaignReport, WritesTheRunnersNumbersForEveryLevelAndBot) {
  // The process id keeps test processes running at the same time apart, and the removal clears
  // anything left under a reused id.
  const fs::path dir = fs::temp_directory_path() / ("qm_report_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  int status = 0;
  const std::string base = std::string(QM_SIM_BIN) + " --levels 1,2 --runs 3 --seed 3 --bot greedy --bot random";
  const std::string out = RunCommand(base + " --jobs 2 --campaign-report " + (dir / "jobs").string(), &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("level 1 greedy: runs 3, wins "), std::string::npos) << out;
  EXPECT_NE(out.find("level 2 random: runs 3, wins "), std::string::npos) << out;

  const std::string json = Read(dir / "jobs" / "balance.json");
  // The bots appear in the order of the command line.
  EXPECT_NE(json.find("\"bots\": [\"greedy\", \"random\"]"), std::string::npos) << json;
  EXPECT_EQ(json.find("lookahead"), std::string::npos) << "only the bots asked for";
  // Each cell holds the same wins the ordinary runner reports for that level and bot.
  for (const char* level : {"1", "2"}) {
    // Searching from the level's own object keeps the cell lookup below from matching an earlier
    // level.
    const size_t at = json.find(std::string("{\"level\": \"") + level + "\"");
    ASSERT_NE(at, std::string::npos) << json;
    for (const char* bot : {"greedy", "random"}) {
      const size_t cell = json.find(std::string("\"") + bot + "\": {\"runs\": 3, \"wins\": ", at);
      ASSERT_NE(cell, std::string::npos) << level << " " << bot << "\n" << json;
      // This report puts a space after the colon, so the key is 8 characters long, against 7 in
      // the runner's summary.
      const long wins = std::atol(json.c_str() + json.find("\"wins\": ", cell) + 8);
      EXPECT_EQ(wins, RunnerWins(level, bot, 3)) << level << " " << bot;
    }
  }
  const std::string md = Read(dir / "jobs" / "balance.md");
  EXPECT_NE(md.find("| level | steps | greedy win % | random win % |"), std::string::npos) << md;
  EXPECT_NE(md.find("| 1 | "), std::string::npos) << md;
  EXPECT_NE(md.find("| 2 | "), std::string::npos) << md;
  tinyxml2::XMLDocument svg;
  const std::string svgText = Read(dir / "jobs" / "balance.svg");
  EXPECT_EQ(svg.Parse(svgText.c_str(), svgText.size()), tinyxml2::XML_SUCCESS);

  // Played in one process, the report is the same.
  const std::string alone = RunCommand(base + " --campaign-report " + (dir / "one").string(), &status);
  ASSERT_EQ(status, 0) << alone;
  // Compared byte for byte, so nothing that depends on the number of jobs or on the order in which
  // they finish may enter the report.
  EXPECT_EQ(Read(dir / "one" / "balance.json"), json);
  EXPECT_EQ(Read(dir / "one" / "balance.svg"), svgText);
  fs::remove_all(dir);
}

// The reports of two shards merge into the report of all the runs, and a
// missing or doubled shard is refused.
TEST(CampaignReport, ShardsMergeIntoTheWholeReport) {
  // Plays four runs whole, then as two shards of two, and merges the shards from their runs.jsonl
  // files.
  const fs::path dir = fs::temp_directory_path() / ("qm_report_shards_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string sim = std::string(QM_SIM_BIN) + " --levels 1 --runs 4 --seed 5 --bot greedy --campaign-report ";
  int status = 0;
  // This unsharded report is the reference for the merge; it must use the same seed, levels and
  // bots as the shards.
  std::string out = RunCommand(sim + (dir / "all").string() + " --jobs 2", &status);
  ASSERT_EQ(status, 0) << out;
  for (const char* shard : {"1/2", "2/2"}) {
    out = RunCommand(sim + (dir / (shard[0] == '1' ? "one" : "two")).string() + " --shard " + shard, &status);
    ASSERT_EQ(status, 0) << out;
  }
  EXPECT_NE(Read(dir / "one" / "balance.json").find("\"runs\": 2"), std::string::npos) << "a shard's report holds its slice";
  const std::string merge = std::string(QM_SIM_BIN) + " --campaign-report ";
  out = RunCommand(merge + (dir / "merged").string() + " --merge " + (dir / "one" / "runs.jsonl").string() + " " +
                       (dir / "two" / "runs.jsonl").string(),
                   &status);
  ASSERT_EQ(status, 0) << out;
  // The merged runs.jsonl is compared as well, so merging has to give the same order of runs as
  // playing them together.
  for (const char* file : {"balance.json", "balance.md", "balance.svg", "runs.jsonl"})
    EXPECT_EQ(Read(dir / "merged" / file), Read(dir / "all" / file)) << file;

  // Leaving out a shard is detected because the one file still tells that 4 runs were planned
  // while holding 2.
  out = RunCommand(merge + (dir / "half").string() + " --merge " + (dir / "one" / "runs.jsonl").string(), &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("level 1 greedy: 2 of 4 runs in the merged files"), std::string::npos) << out;
  // Passing the same shard twice gives 4 records in number, but they are repeats, so a plain count
  // would not be enough.
  out = RunCommand(merge + (dir / "twice").string() + " --merge " + (dir / "one" / "runs.jsonl").string() + " " +
                       (dir / "one" / "runs.jsonl").string(),
                   &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("appears twice"), std::string::npos) << out;
  // A refused merge must not leave a partial report behind.
  EXPECT_FALSE(fs::exists(dir / "half" / "balance.json"));
  fs::remove_all(dir);
}

// Each case is a bad flag, a bad combination or an unreadable input. All have to end with status 2
// and a message that names the problem.
TEST(CampaignReport, RefusesWhatItCannotPlay) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--campaign-report /tmp/x --level 1", "no --level or --campaign"},
      {"--campaign-report /tmp/x --merge /tmp/x/runs.jsonl --jobs 2", "only reads the shards' runs.jsonl"},
      {"--campaign-report /tmp/qm_never --merge /tmp/qm_never_runs.jsonl", "cannot read /tmp/qm_never_runs.jsonl"},
      {"--levels 1", "--levels goes with --campaign-report"},
      {"--campaign-report /tmp/qm_never --levels 1,999", "--levels: no level 999"},
      {"--level 1 --bot clever", "--bot is greedy, random or lookahead"},
  };
  for (const Case& c : cases) {
    int status = 0;
    const std::string out = RunCommand(std::string(QM_SIM_BIN) + " " + c.args, &status);
    // Stays an EXPECT so that one failing case does not hide the rest.
    EXPECT_EQ(status, 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
  }
  // The cases above name this folder as their target, so a report in it would mean one was written
  // despite the refusal.
  EXPECT_FALSE(fs::exists("/tmp/qm_never/balance.json"));
}
#endif

}  // namespace
