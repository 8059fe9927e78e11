// Grids written the way Tiled writes them, in every encoding and at sizes
// whose byte counts hit each base64 padding case, read back unchanged.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "engine/TMXParser.h"

namespace {

// Written out here so that the engine's decoder is tested against separate code. Three bytes are
// packed into 24 bits and cut into four 6-bit digits; bytes missing at the end count as zero and
// their digits become '='. Four input bytes, for instance, give one full group and one ending in
// "==".
std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // Going through unsigned char keeps bytes of 0x80 and above from becoming negative and
    // spoiling the table index.
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? t[v & 63] : '=';
  }
  return out;
}

std::string deflate(const std::string& raw, bool gzip) {
  z_stream zs{};
  // 15 is the largest window and gives a zlib header; adding 16 asks zlib for a gzip wrapper
  // instead.
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case, so that a single call with Z_FINISH can end the stream.
  std::string out(deflateBound(&zs, raw.size()) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // The leading :: names zlib's function, not the helper of the same name around it.
  EXPECT_EQ(::deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer to the bytes written; total_out is read before deflateEnd gives up the stream.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string encode(const std::vector<uint32_t>& gids, int w, const std::string& enc) {
  // Each gid becomes four bytes, lowest first: 300, or 0x12C, is written as 2C 01 00 00. The CSV
  // and XML forms don't use these bytes.
  std::string raw;
  for (uint32_t g : gids)
    for (int b = 0; b < 4; ++b) raw.push_back(static_cast<char>((g >> (8 * b)) & 0xFF));
  if (enc == "csv") {
    std::string s = "<data encoding=\"csv\">\n";
    for (size_t i = 0; i < gids.size(); ++i) {
      s += std::to_string(gids[i]);
      // Breaks the line after every w numbers and leaves no comma after the last one.
      if (i + 1 < gids.size()) s += (i + 1) % static_cast<size_t>(w) == 0 ? ",\n" : ",";
    }
    return s + "\n</data>";
  }
  if (enc == "base64") return "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>";
  if (enc == "xml") {
    std::string s = "<data>";
    // An empty cell is a tile element without a gid attribute, so the reader has to take a missing
    // gid as 0.
    for (uint32_t g : gids) s += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    return s + "</data>";
  }
  // Only zlib and gzip get this far, and the name doubles as the compression attribute.
  return "<data encoding=\"base64\" compression=\"" + enc + "\">" + base64(deflate(raw, enc == "gzip")) + "</data>";
}

TEST(TMXRoundTrip, EveryEncodingAndSizeReadsBackTheSameGids) {
  // A fixed seed gives the same grids on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  const uint32_t flags[] = {0, engine::kTMXFlipHorizontal, engine::kTMXFlipVertical, engine::kTMXFlipDiagonal,
                            engine::kTMXFlagsMask};
  // The first three sizes make 4, 8 and 12 bytes, which need two, one and no pad characters. The
  // larger two give the compressors longer input.
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {2, 1}, {3, 1}, {7, 5}, {60, 20}};
  for (auto [w, h] : sizes) {
    std::vector<uint32_t> gids(static_cast<size_t>(w * h));
    // About a third of the cells are empty and carry no flags. The others are 1 to 300 combined
    // with no flag, one flag or the whole mask.
    for (auto& g : gids) g = rng() % 3 == 0 ? 0 : (1 + rng() % 300) | flags[rng() % 5];
    for (const char* enc : {"csv", "base64", "zlib", "gzip", "xml"}) {
      std::string xml = "<map version=\"1.10\" orientation=\"orthogonal\" width=\"" + std::to_string(w) +
                        "\" height=\"" + std::to_string(h) + "\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"L\" width=\"" +
                        std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + encode(gids, w, enc) +
                        "</layer></map>";
      engine::TMXMapInfo info;
      std::string error;
      ASSERT_TRUE(engine::parseTMX(xml, "", info, error)) << enc << " " << w << "x" << h << ": " << error;
      ASSERT_EQ(info.layers.size(), 1u);
      EXPECT_EQ(info.layers[0].gids, gids) << enc << " " << w << "x" << h;
    }
  }
}

TEST(TMXRoundTrip, TruncatedCompressedDataIsRefused) {
  std::vector<uint32_t> gids(12, 3);
  std::string raw(reinterpret_cast<const char*>(gids.data()), gids.size() * 4);
  for (bool gzip : {false, true}) {
    std::string packed = deflate(raw, gzip);
    // Cuts to one byte, to half, and to all but the last byte. The last cut loses only part of the
    // trailing check data, so the 48 bytes of tiles may unpack in full and the map must still be
    // refused.
    for (size_t cut : {size_t(1), packed.size() / 2, packed.size() - 1}) {
      std::string xml = "<map width=\"4\" height=\"3\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"L\" width=\"4\" "
                        "height=\"3\"><data encoding=\"base64\" compression=\"" + std::string(gzip ? "gzip" : "zlib") +
                        "\">" + base64(packed.substr(0, cut)) + "</data></layer></map>";
      engine::TMXMapInfo info;
      std::string error;
      EXPECT_FALSE(engine::parseTMX(xml, "", info, error)) << (gzip ? "gzip" : "zlib") << " cut at " << cut;
    }
  }
}

}  // namespace
