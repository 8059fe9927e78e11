// The language workbook on the loading thread: reading a workbook of a few
// thousand texts into the text table must stay well inside the loading
// screen's time. Budget: 50 ms for 4000 keys in four languages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "data/ExcelXmlData.h"
#include "data/Multilanguage.h"

namespace {

constexpr int kKeys = 4000;
constexpr double kBudgetMs = 50.0;

// Inserts the text without escaping, so callers must pass valid XML content. The French cell
// relies on this for its character reference, which a parser turns into ç.
std::string Cell(const std::string& t) { return "<Cell><Data ss:Type=\"String\">" + t + "</Data></Cell>"; }

// Builds the text once, on first use, and returns the same string from then on. Both benchmarks
// fetch it before their loops, so generating it is not timed and they read identical bytes.
const std::string& Workbook() {
  static const std::string text = [] {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Language\"><Table>";
    // Puts a settings row and an empty row ahead of the column titles, so the reader has to get
    // past both to find the header.
    s += "<Row>" + Cell("FieldOrientation=Landscape") + "</Row><Row/>";
    s += "<Row>" + Cell("Key") + Cell("Note") + Cell("English") + Cell("Chinese") + Cell("German") + Cell("French") +
         "</Row>";
    for (int i = 0; i < kKeys; ++i) {
      std::string k = "text_key_" + std::to_string(i);
      s += "<Row>" + Cell(k) + (i % 3 ? Cell("note") : std::string("<Cell ss:Index=\"3\"/>")) +
           Cell("An English text for " + k) + Cell("中文文本 " + k) + Cell("Ein deutscher Text") +
           Cell("Un texte fran&#231;ais") + "</Row>";
    }
    return s + "</Table></Worksheet></Workbook>";
  }();
  return text;
}

// Each iteration fills a new table, so no keys carry over from the last one; creating and
// destroying the table is part of the time.
void BM_WorkbookToTable(benchmark::State& state) {
  const std::string& text = Workbook();
  for (auto _ : state) {
    Multilanguage m;
    bool ok = m.LoadFromExcelXmlText(text);
    benchmark::DoNotOptimize(ok);
  }
  // Total bytes read, from which the library reports a throughput beside the time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Parses the same text without a text table, so its time can be set against BM_WorkbookToTable.
void BM_WorkbookParseOnly(benchmark::State& state) {
  const std::string& text = Workbook();
  for (auto _ : state) {
    ExcelXmlData book;
    bool ok = book.Parse(text);
    benchmark::DoNotOptimize(ok);
  }
}

BENCHMARK(BM_WorkbookParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookToTable)->Unit(benchmark::kMillisecond);

class Capture : public benchmark::ConsoleReporter {
 public:
  // The adjusted time is the mean per iteration in the unit the benchmark was registered with, so
  // this holds milliseconds only while BM_WorkbookToTable keeps kMillisecond. It stays 0 if that
  // benchmark is filtered out.
  double tableMs = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.benchmark_name() == "BM_WorkbookToTable") tableMs = run.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  // A mean of 25 ms prints as 0.500 of the budget.
  std::printf("workbook: %d keys x 4 languages to the text table in %.2f ms, %.3f of the %.0f ms budget\n", kKeys,
              capture.tableMs, capture.tableMs / kBudgetMs, kBudgetMs);
  benchmark::Shutdown();
  return 0;
}
