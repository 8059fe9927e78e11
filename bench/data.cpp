// Throughput of the data layer against memcpy over the same buffer: CSV parse
// plus keyed table over a 5 MB generated table, and each container cipher
// over 16 MB. The last line prints each as a fraction of memcpy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvRowTable.h"
#include "data/TanbrookDataCryptBase.h"

namespace {

constexpr size_t kCsvBytes = 5u << 20;
constexpr size_t kCipherBytes = 16u << 20;

// A table shaped like the game's: ids, numbers, flags, short names, lists
// and a quoted two-line map cell.
const std::string& CsvText() {
  static const std::string text = [] {
    std::string s = "FieldOrientation=Landscape\r\nGenerated,,\r\n"
                    "Id,Color,IdSprite,AnimationId,Hp,HpMax,Radius,Size,Fall,Connect,Forms,Mapping\r\n";
    for (int i = 0; s.size() < kCsvBytes; ++i) {
      std::string id = std::to_string(i);
      s += "Entity" + id + ",Red,Sprite" + id + ",Anim" + id + "," + std::to_string(i % 7) + "," +
           std::to_string(i % 11) + ",0.75,\"48,48\",TRUE,false,\"FormA,FormB\",\"Idle,stand\r\nRun,run" + id +
           "\"\r\n";
    }
    return s;
  }();
  return text;
}

std::vector<uint8_t>& CipherBuffer() {
  static std::vector<uint8_t> buffer = [] {
    std::vector<uint8_t> b(kCipherBytes);
    uint32_t x = 1;
    for (auto& c : b) c = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return b;
  }();
  return buffer;
}

void BM_MemcpyCsv(benchmark::State& state) {
  const std::string& text = CsvText();
  std::vector<char> out(text.size());
  for (auto _ : state) {
    std::memcpy(out.data(), text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_CsvKeyed(benchmark::State& state) {
  const std::string& text = CsvText();
  for (auto _ : state) {
    Csv csv;
    csv.Parse(text);
    CsvKeyedTable table;
    CsvRawGridDataConvert::ToTableWithKey(std::move(csv.GetGrid()), table);
    benchmark::DoNotOptimize(table.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// What the loader does: the file's bytes are handed over and become the
// row model's buffer. The copy standing for the file read is not timed, as
// the keyed parse above reads the text in place. The loader reads file
// after file into tables it keeps (CsvLoader's spare table), so their cell
// and index arrays keep their capacity; the parse hands the previous buffer
// back, which here takes the next copy.
void BM_CsvRows(benchmark::State& state) {
  const std::string& text = CsvText();
  CsvRowTable rows;
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes.assign(text);
    state.ResumeTiming();
    rows.Parse(std::move(bytes));
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_MemcpyCipher(benchmark::State& state) {
  auto& in = CipherBuffer();
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}

void BM_Cipher(benchmark::State& state) {
  auto cipher = static_cast<TanbrookDataCryptBase::Cipher>(state.range(0));
  auto& buffer = CipherBuffer();
  const std::string key = "ZX5081624937";
  for (auto _ : state) {
    // Restoring is what the game does on every read.
    TanbrookDataCryptBase::Inverse(cipher, key, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}

BENCHMARK(BM_MemcpyCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvKeyed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyCipher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cipher)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

class Capture : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rate;  // bytes per second by benchmark name
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) rate[run.benchmark_name()] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  auto ratio = [&](const char* name, const char* base) {
    double b = capture.rate[base];
    return b > 0 ? capture.rate[name] / b : 0.0;
  };
  // csv: the loader's row model (goal 0.1); keyed: the old keyed table.
  std::printf("data: csv %.3f (keyed %.3f), cipher1 %.2f, cipher2 %.2f, cipher3 %.2f of memcpy\n",
              ratio("BM_CsvRows", "BM_MemcpyCsv"), ratio("BM_CsvKeyed", "BM_MemcpyCsv"),
              ratio("BM_Cipher/1", "BM_MemcpyCipher"),
              ratio("BM_Cipher/2", "BM_MemcpyCipher"), ratio("BM_Cipher/3", "BM_MemcpyCipher"));
  benchmark::Shutdown();
  return 0;
}
