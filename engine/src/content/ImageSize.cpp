/*
 * Reads a picture's width and height from its header bytes, without decoding pixels. A buffer is
 * tried as PNG first, then as JPEG, and bytes that neither reader accepts give false. The file
 * lookup hands the path and a loader to a static cache, and sets the caller's width and height
 * only on success.
 */
#include "engine/ImageSize.h"

#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/ParsedCache.h"

namespace engine {

namespace {
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool png(const uint8_t* d, size_t n, int& w, int& h) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), the chunk length and type (4 + 4) and the two sizes (4 + 4),
  // so the reads below stay in the buffer.
  if (n < 24 || std::memcmp(d, sig, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  uint32_t pw = be32(d + 16), ph = be32(d + 20);
  // Larger values would not fit the signed int results.
  if (pw == 0 || ph == 0 || pw > 0x7FFFFFFFu || ph > 0x7FFFFFFFu) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

bool jpeg(const uint8_t* d, size_t n, int& w, int& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    uint16_t len = be16(d + i + 2);
    if (len < 2) return false;
    // Start-of-frame markers (not DHT, JPG or DAC) carry the size.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 9 > n) return false;
      h = be16(d + i + 5);
      w = be16(d + i + 7);
      return w > 0 && h > 0;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame header
    // The length counts its own two bytes but not the marker: at i = 2 with len = 16 the next
    // marker is at 20.
    i += 2 + len;
  }
  return false;
}
}  // namespace

bool imageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height) {
  if (!data) return false;
  return png(data, size, width, height) || jpeg(data, size, width, height);
}

bool imageSizeOfFile(const std::string& path, int& width, int& height) {
  // Unused textures are dropped between levels; their sizes are kept.
  static ParsedCache<std::pair<int, int>> sizes;
  auto size = sizes.get(path, [&path](std::pair<int, int>& out) {
    std::string bytes;
    if (!FileUtils::getInstance()->readFile(path, bytes)) return false;
    return imageSizeFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.first, out.second);
  });
  if (!size) return false;
  width = size->first;
  height = size->second;
  return true;
}

}  // namespace engine
