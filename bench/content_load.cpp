// Loading cost of a level's content: a 60 x 20 map with five layers
// (CSV, base64, zlib, gzip and CSV again) and a 200-node layout with a
// timeline, parsed and built into nodes as the game does on entering a level.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"

namespace {

// Gives 1200 cells per layer. makeMap also writes 60 and 20 as text in the map and layer headers,
// so change them together.
constexpr int kW = 60, kH = 20;

// Each three bytes form a 24-bit number that is cut into four 6-bit indexes into the alphabet. A
// raw layer of 4800 bytes divides evenly by three and becomes 6400 characters without padding;
// compressed layers can have any length and may need it.
std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size rather than i < size - 2, which would wrap around for inputs shorter
  // than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    // The casts matter where char is signed: a byte above 127 would otherwise extend its sign over
    // the higher bits and spoil the index.
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
  }
  // Here i stands at the first byte not yet encoded. One byte left gives two characters and "==",
  // two bytes left give three characters and "=".
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
  }
  return out;
}

std::string compress(const std::string& raw, bool gzip) {
  z_stream zs{};
  // Window bits of 15 select the zlib wrapper, and adding 16 selects the gzip one.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is asked after the init call so that it knows the chosen settings. With that much
  // room a single deflate call with Z_FINISH can complete the stream, and total_out then gives the
  // real length.
  std::string out(deflateBound(&zs, raw.size()) + 32, '\0');
  zs.next_in = (Bytef*)raw.data();
  zs.avail_in = (uInt)raw.size();
  zs.next_out = (Bytef*)out.data();
  zs.avail_out = (uInt)out.size();
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string makeMap() {
  std::string xml = "<map version=\"1.10\" orientation=\"orthogonal\" width=\"60\" height=\"20\" tilewidth=\"16\" "
                    "tileheight=\"16\">\n<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" "
                    "columns=\"4\" tilecount=\"16\"><image source=\"terrain.png\" width=\"64\" height=\"64\"/>";
  for (int id = 0; id < 16; ++id)
    xml += "<tile id=\"" + std::to_string(id) + "\"><properties><property name=\"Type\" value=\"Placeable\"/>"
           "<property name=\"Info\" value=\"Type:Piece;Id:" + std::to_string(id) + "\"/></properties></tile>";
  xml += "</tileset>\n";
  const char* enc[5] = {"csv", "base64", "zlib", "gzip", "csv"};
  for (int l = 0; l < 5; ++l) {
    std::string raw, csv;
    for (int i = 0; i < kW * kH; ++i) {
      // Values run from 0 to 16: 0 is an empty cell, and 1 to 16 match the tileset's 16 tiles
      // counted from firstgid 1. In layer 0, cell 3 gets 21 % 17 = 4; each further layer shifts
      // the pattern by one.
      uint32_t gid = static_cast<uint32_t>((i * 7 + l) % 17);
      raw.append(reinterpret_cast<const char*>(&gid), 4);  // little-endian hosts
      csv += (i ? "," : "") + std::to_string(gid);
    }
    // The encoding attribute is left open here; each branch below writes its value and closes the
    // tag.
    xml += "<layer name=\"L" + std::to_string(l) + "\" width=\"60\" height=\"20\"><data encoding=\"";
    std::string e = enc[l];
    if (e == "csv") xml += "csv\">" + csv;
    else if (e == "base64") xml += "base64\">" + base64(raw);
    else xml += "base64\" compression=\"" + e + "\">" + base64(compress(raw, e == "gzip"));
    xml += "</data></layer>\n";
  }
  xml += "<objectgroup name=\"Spawns\">";
  for (int i = 0; i < 40; ++i)
    xml += "<object id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(i * 16) +
           "\" y=\"32\" width=\"16\" height=\"16\"><properties><property name=\"Info\" value=\"Type:Enemy\"/>"
           "</properties></object>";
  return xml + "</objectgroup></map>\n";
}

std::string makeLayout() {
  static const char* types[] = {"Sprite", "Text", "Button", "ImageView", "Panel", "Node", "LoadingBar", "CheckBox"};
  std::string xml = "<layout><node type=\"Node\" name=\"Root\" width=\"720\" height=\"1280\">";
  // 20 panels with 9 children each make 200 nodes, to which the root adds one.
  for (int g = 0; g < 20; ++g) {
    xml += "<node type=\"Panel\" name=\"Group" + std::to_string(g) + "\" width=\"700\" height=\"60\">";
    for (int i = 0; i < 9; ++i) {
      // Each panel starts one type later than the one before, so all eight types occur and the
      // ninth child repeats the panel's first type. Every child carries the attributes of all
      // types, whatever its own.
      std::string t = types[(g + i) % 8];
      xml += "<node type=\"" + t + "\" name=\"N" + std::to_string(g * 10 + i) + "\" x=\"" + std::to_string(i * 70) +
             "\" y=\"30\" file=\"images/sample.png\" normal=\"images/sample.png\" background=\"images/sample.png\" "
             "text=\"Label " + std::to_string(i) + "\" title=\"OK\" userData=\"u" + std::to_string(i) + "\"/>";
    }
    xml += "</node>";
  }
  xml += "</node><timeline duration=\"120\"><clip name=\"Show\" start=\"0\" end=\"60\"/>"
         "<clip name=\"Idle\" start=\"60\" end=\"120\"/>";
  // Tracks find their nodes by name, so the Group names must match those written above.
  for (int g = 0; g < 20; ++g)
    xml += "<track node=\"Group" + std::to_string(g) + "\"><key frame=\"0\" opacity=\"0\" x=\"-720\"/>"
           "<key frame=\"30\" opacity=\"255\" x=\"10\"/></track>";
  return xml + "</timeline></layout>\n";
}

// Built on the first call and kept, so the benchmarks that use it parse the same text.
const std::string& mapText() {
  static const std::string s = makeMap();
  return s;
}
const std::string& layoutText() {
  static const std::string s = makeLayout();
  return s;
}

double g_levelNs = 0;

void BM_MapLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto* map = engine::TMXTiledMap::createWithXML(mapText(), std::string(QM_FIXTURES_DIR) + "/engine/tmx/");
    benchmark::DoNotOptimize(map);
    // Clearing the pool inside the loop frees the map, so the time covers building and destroying
    // it, and memory does not grow with the iterations.
    engine::AutoreleasePool::getInstance()->clear();
  }
}

void BM_LayoutLoad(benchmark::State& state) {
  for (auto _ : state) {
    engine::LayoutDesc desc;
    std::string error;
    engine::parseLayout(layoutText(), desc, error);
    engine::Node* root = engine::CSLoader::createNodeFromDesc(desc);
    auto* tl = engine::ActionTimeline::create(desc.timeline);
    benchmark::DoNotOptimize(root);
    benchmark::DoNotOptimize(tl);
    engine::AutoreleasePool::getInstance()->clear();
  }
}

// Map and layout together, the figure that the closing line reports. The timeline is parsed with
// the layout, but unlike BM_LayoutLoad no ActionTimeline is created from it.
void BM_LevelContent(benchmark::State& state) {
  for (auto _ : state) {
    auto* map = engine::TMXTiledMap::createWithXML(mapText(), std::string(QM_FIXTURES_DIR) + "/engine/tmx/");
    engine::LayoutDesc desc;
    std::string error;
    engine::parseLayout(layoutText(), desc, error);
    engine::Node* root = engine::CSLoader::createNodeFromDesc(desc);
    benchmark::DoNotOptimize(map);
    benchmark::DoNotOptimize(root);
    engine::AutoreleasePool::getInstance()->clear();
  }
  // The root, 20 panels and 180 children. It is a fixed number, so change it along with
  // makeLayout.
  state.counters["nodes"] = 201;
}

BENCHMARK(BM_MapLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelContent)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter {
 public:
  // Picks out one benchmark by its exact name and turns its accumulated seconds into nanoseconds
  // per iteration: 0.5 s over 1000 iterations gives 500000. If a filter leaves that benchmark out,
  // g_levelNs stays 0.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (auto& r : runs)
      if (r.benchmark_name() == "BM_LevelContent" && r.iterations > 0)
        g_levelNs = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, because the layout names its images by relative path.
  engine::FileUtils::getInstance()->setContentRoot(std::string(QM_FIXTURES_DIR) + "/engine/");
  engine::Director::getInstance();
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The divisor is the frame in nanoseconds, so 1667000 ns prints as 0.100.
  std::printf("content_load: %.3f of a 16.67 ms frame (60x20 map with 5 layers + 200-node layout)\n",
              g_levelNs / 16.67e6);
  return 0;
}
