#include "data/CsvRowTable.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "data/Csv.h"
#include "data/CsvScan.h"

namespace {

inline uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint32_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint64_t Mix(uint64_t a, uint64_t b) {
  uint64_t x = (a ^ (b >> 29)) * 0xD6E8FEB86659FD93ull + b;
  x ^= x >> 32;
  x *= 0x9E3779B97F4A7C15ull;
  return x ^ (x >> 29);
}

// Keys and names are short: a few wide loads and multiplies rather than a
// multiply per byte (a table of thousands of rows hashes every key).
inline uint32_t Hash(std::string_view s) {
  constexpr uint64_t k0 = 0x9E3779B97F4A7C15ull, k1 = 0xBF58476D1CE4E5B9ull;
  const char* p = s.data();
  const size_t n = s.size();
  uint64_t h = k0 ^ n;
  uint64_t a = 0, b = 0;
  if (n > 16) {
    const char* end = p + n;
    for (; p + 16 < end; p += 16) h = Mix(Load64(p) ^ h, Load64(p + 8) ^ k1);
    a = Load64(end - 16);
    b = Load64(end - 8);
  } else if (n >= 8) {
    a = Load64(p);
    b = Load64(p + n - 8);
  } else if (n >= 4) {
    a = Load32(p);
    b = Load32(p + n - 4);
  } else if (n > 0) {
    a = static_cast<unsigned char>(p[0]) | static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
        static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  // Two products side by side, folded and multiplied once more: a
  // product's low bits see only the low bits it was given, so without the
  // last step keys differing in their last bytes (Entity1, Entity2, ...)
  // would share the slot bits and probe in long runs.
  const uint64_t x = (a ^ h) * k1, y = (b ^ k1) * k0;
  uint64_t z = x ^ (y << 32 | y >> 32);
  z = (z ^ (z >> 32)) * k0;
  return static_cast<uint32_t>(z >> 32);
}

inline bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

namespace csv_scan {

void ClassifyPortable(const char* p, size_t blocks, Bits* out) {
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    Bits bits;
    for (int k = 0; k < 64; ++k) {
      const uint64_t bit = uint64_t{1} << k;
      if (p[k] == ',') bits.commas |= bit;
      if (p[k] == '\r') bits.crs |= bit;
      if (p[k] == '\n') bits.lfs |= bit;
      if (p[k] == '"') bits.quotes |= bit;
    }
    out[b] = bits;
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QM_CSV_X86 1

namespace {
inline uint64_t Mask16(__m128i v, char c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}
}  // namespace

void ClassifySse2(const char* p, size_t blocks, Bits* out) {
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    Bits bits;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      bits.commas |= Mask16(v, ',') << (16 * k);
      bits.crs |= Mask16(v, '\r') << (16 * k);
      bits.lfs |= Mask16(v, '\n') << (16 * k);
      bits.quotes |= Mask16(v, '"') << (16 * k);
    }
    out[b] = bits;
  }
}

__attribute__((target("avx2"))) void ClassifyAvx2(const char* p, size_t blocks, Bits* out) {
  const __m256i comma = _mm256_set1_epi8(','), cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'),
                quote = _mm256_set1_epi8('"');
  auto mask = [](__m256i v, __m256i c) __attribute__((target("avx2"))) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, c))));
  };
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    out[b] = Bits{mask(lo, comma) | mask(hi, comma) << 32, mask(lo, cr) | mask(hi, cr) << 32,
                  mask(lo, lf) | mask(hi, lf) << 32, mask(lo, quote) | mask(hi, quote) << 32};
  }
}

__attribute__((target("avx512bw"))) void ClassifyAvx512(const char* p, size_t blocks, Bits* out) {
  const __m512i comma = _mm512_set1_epi8(','), cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n'),
                quote = _mm512_set1_epi8('"');
  for (size_t b = 0; b < blocks; ++b, p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    out[b] = Bits{_mm512_cmpeq_epi8_mask(v, comma), _mm512_cmpeq_epi8_mask(v, cr), _mm512_cmpeq_epi8_mask(v, lf),
                  _mm512_cmpeq_epi8_mask(v, quote)};
  }
}
#endif

std::vector<Classifier> Classifiers() {
  std::vector<Classifier> all{{"portable", ClassifyPortable}};
#ifdef QM_CSV_X86
  all.push_back({"sse2", ClassifySse2});
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) all.push_back({"avx2", ClassifyAvx2});
  if (__builtin_cpu_supports("avx512bw")) all.push_back({"avx512bw", ClassifyAvx512});
#endif
  return all;
}

}  // namespace csv_scan

namespace {

// The widest the machine has.
csv_scan::ClassifyFn Classify() {
  static const csv_scan::ClassifyFn best = csv_scan::Classifiers().back().classify;
  return best;
}

// Bit k set when an odd number of the bits 0..k are: with quotes in, the
// bytes from an opening quote up to (not including) its closing one.
inline uint64_t PrefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// Set bits, by halves (the portable build has no instruction for it and
// the library call costs more than this).
inline int CountBits(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

size_t Pow2Above(size_t n) {
  size_t size = 16;
  while (size < n) size *= 2;
  return size;
}

}  // namespace

namespace csv_scan {

// What one block holds for the scan: the separators that end cells (the
// LF of a CR LF left out) up to its first odd byte, the CRs and commas
// outside quotes, which separators follow a closing quote, and the odd
// bytes.
struct Marks {
  uint64_t events;
  uint64_t crs;
  uint64_t closingBefore;
  uint64_t odd;
};

// Quotes are matched up by parity across the bytes; that is the dialect's
// reading wherever every opening quote starts a cell and every closing one
// ends it. Any other quote (doubled, or inside an unquoted cell), an empty
// line or a lone CR is odd.
inline Marks MarkBlock(const Bits& bits, Carry& carry, uint64_t nextEnds, uint64_t nextLf) {
  const uint64_t quoted = PrefixXor(bits.quotes) ^ carry.inside;
  carry.inside = static_cast<uint64_t>(static_cast<int64_t>(quoted) >> 63);
  const uint64_t crs = bits.crs & ~quoted, lfs = bits.lfs & ~quoted;
  const uint64_t separators = (bits.commas & ~quoted) | crs | lfs;
  const uint64_t opening = bits.quotes & quoted, closing = bits.quotes & ~quoted;
  const uint64_t before = (separators << 1) | carry.cellStart;
  const uint64_t after = (separators >> 1) | (nextEnds << 63);
  const uint64_t lfAfterCr = lfs & ((crs << 1) | carry.crCarry);
  const uint64_t loneCr = crs & ~((lfs >> 1) | (nextLf << 63));
  carry.crCarry = crs >> 63;
  const uint64_t closingBefore = (closing << 1) | carry.closingCarry;
  carry.closingCarry = closing >> 63;
  const uint64_t emptyLines = separators & ~bits.commas & ((lfs << 1) | carry.lfCarry);
  carry.lfCarry = lfs >> 63;
  carry.cellStart = separators >> 63;
  const uint64_t odd = (opening & ~before) | (closing & ~after) | loneCr | emptyLines;
  // Separators before the first odd byte are read as they stand (all of
  // them when there is none: the lowest odd bit less one is all ones).
  const uint64_t events = separators & ~lfAfterCr & ((odd & (0 - odd)) - 1);
  return Marks{events, crs, closingBefore, odd};
}

// Where the cell after a block starts, and the row after its last line end.
inline void FollowBlock(uint64_t events, uint64_t lineEnds, uint64_t crs, uint32_t base, uint32_t& cell,
                        uint32_t& rowStart) {
  // Selected rather than branched on: whether a block ends a row is a
  // coin toss.
  const unsigned lastEvent = 63u - static_cast<unsigned>(__builtin_clzll(events | 1));
  const unsigned lastEnd = 63u - static_cast<unsigned>(__builtin_clzll(lineEnds | 1));
  const uint32_t nextCell = base + lastEvent + 1 + static_cast<uint32_t>((crs >> lastEvent) & 1);
  const uint32_t nextRow = base + lastEnd + 1 + static_cast<uint32_t>((crs >> lastEnd) & 1);
  cell = events != 0 ? nextCell : cell;
  rowStart = lineEnds != 0 ? nextRow : rowStart;
}

// Each cell starts one past the separator before it (two past a CR); the
// lowest event by itself tests the other masks without a shift by a
// variable count (slow where it is not one step). Eight at a time without
// a branch per cell; the extra writes land in the room.
inline DataRead ScanDataPortable(const DataBlocks& blocks, DataState& state, Cell* out, uint32_t index,
                                 uint32_t* ends, size_t& pending) {
  size_t written = 0;
  uint32_t cell = state.cell, rowStart = state.rowStart;
  for (size_t b = 0; b < blocks.count; ++b) {
    const Bits& bits = blocks.bits[b];
    const bool last = b + 1 == blocks.count;
    const uint64_t firstNext = last ? 0 : blocks.bits[b + 1].commas | blocks.bits[b + 1].crs | blocks.bits[b + 1].lfs;
    const uint64_t nextEnds = last ? blocks.nextEnds : firstNext & 1;
    const uint64_t nextLf = last ? blocks.nextLf : blocks.bits[b + 1].lfs & 1;
    const Marks marks = MarkBlock(bits, state.carry, nextEnds, nextLf);
    const uint32_t base = blocks.base + static_cast<uint32_t>(64 * b);
    const uint64_t lineEnds = marks.events & ~bits.commas;
    const uint64_t quotedEnds = marks.events & marks.closingBefore;
    const int cells = CountBits(marks.events);
    uint64_t ev = marks.events;
    uint32_t c = cell;
    Cell* w = out + written;
    for (int i = 0; i < cells; i += 8) {
      for (int k = 0; k < 8; ++k) {
        const uint64_t low = ev & (0 - ev);
        ev ^= low;
        const uint32_t s = base + static_cast<uint32_t>(__builtin_ctzll(low | (uint64_t{1} << 63)));
        const uint32_t q = (quotedEnds & low) != 0;
        w[i + k] = Cell{c + q, s - c - 2 * q};
        c = s + 1 + ((marks.crs & low) != 0);
      }
    }
    const uint32_t at = index + static_cast<uint32_t>(written);
    for (uint64_t le = lineEnds; le != 0; le &= le - 1) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(le));
      ends[pending++] = at + static_cast<uint32_t>(CountBits(marks.events & ((uint64_t{2} << bit) - 1)));
    }
    written += static_cast<size_t>(cells);
    FollowBlock(marks.events, lineEnds, marks.crs, base, cell, rowStart);
    if (marks.odd != 0) {
      state.cell = cell;
      state.rowStart = rowStart;
      return DataRead{b + 1, written, true};
    }
  }
  state.cell = cell;
  state.rowStart = rowStart;
  return DataRead{blocks.count, written, false};
}

#ifdef QM_CSV_X86
// GCC 12's intrinsics leave an unused merge source undefined on purpose,
// which its own -Wmaybe-uninitialized then reports.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define QM_CSV_WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,lzcnt,popcnt")))

namespace {

// Bit 63 of the lane below (of prev's lane 7 for lane 0) as bit 0.
QM_CSV_WIDE inline __attribute__((always_inline)) __m512i Below(__m512i now, __m512i prev) {
  return _mm512_srli_epi64(_mm512_alignr_epi64(now, prev, 7), 63);
}

// What a separator tells the cell it ends, one byte per cell.
constexpr uint8_t kQuotedEnd = 1;  // a closing quote before it
constexpr uint8_t kCrEnd = 2;      // a CR (the next cell starts two on)
constexpr uint8_t kLineEnd = 4;    // a CR or LF: the row ends

}  // namespace

// MarkBlock for eight blocks side by side, one to a lane: what a block
// takes from the one before (its carry) comes from the lane below, the
// byte after from the lane above, the quote parity by a prefix across the
// lanes. Then the group's cells in two steps, each without a step per
// cell or a branch on the data: every block's separators compressed out
// of the byte indices into one list (position and flags), then the list
// sixteen cells at a time into spans and row ends.
QM_CSV_WIDE DataRead ScanDataWide(const DataBlocks& blocks, DataState& state, Cell* out, uint32_t index,
                                  uint32_t* ends, size_t& pending) {
  alignas(64) static constexpr uint8_t kIota[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi64(1);
  // The carry as the lanes above the first: bit 63 of lane 7.
  __m512i prevSeps = _mm512_set1_epi64(static_cast<int64_t>(state.carry.cellStart << 63));
  __m512i prevCrs = _mm512_set1_epi64(static_cast<int64_t>(state.carry.crCarry << 63));
  __m512i prevClosing = _mm512_set1_epi64(static_cast<int64_t>(state.carry.closingCarry << 63));
  __m512i prevLfs = _mm512_set1_epi64(static_cast<int64_t>(state.carry.lfCarry << 63));
  __m512i inside = _mm512_set1_epi64(static_cast<int64_t>(state.carry.inside));
  // Fields of two blocks (commas, crs, lfs, quotes each) to fields of four,
  // then to one field of eight.
  const __m512i pair0 = _mm512_setr_epi64(0, 4, 8, 12, 1, 5, 9, 13);
  const __m512i pair1 = _mm512_setr_epi64(2, 6, 10, 14, 3, 7, 11, 15);
  const __m512i lowHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const __m512i highHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  // Offsets and lengths side by side: cells 0..7, then 8..15.
  const __m512i lowCells = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const __m512i highCells = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  const __m512i iota = _mm512_load_si512(kIota);
  const __m512i one32 = _mm512_set1_epi32(1);
  const __m512i quotedFlag = _mm512_set1_epi8(static_cast<char>(kQuotedEnd));
  const __m512i crFlag = _mm512_set1_epi8(static_cast<char>(kCrEnd | kLineEnd));
  const __m512i lineFlag = _mm512_set1_epi8(static_cast<char>(kLineEnd));
  const __m512i quotedFlag32 = _mm512_set1_epi32(kQuotedEnd), crFlag32 = _mm512_set1_epi32(kCrEnd),
                lineFlag32 = _mm512_set1_epi32(kLineEnd);
  alignas(64) uint64_t events[8], quotedEnds[8], crs[8], lineEnds[8];
  // The cells of up to 64 blocks: where each separator is and what it
  // tells (room for 64 a block and a whole step of sixteen past them).
  // The list is read once it is whole: read back straight away, a step's
  // bytes would come from several writes still on their way to the cache.
  constexpr size_t kBatch = 64;
  alignas(64) uint32_t stops[kBatch * 64 + 64];
  alignas(64) uint8_t flags[kBatch * 64 + 64];
  size_t written = 0, noted = pending;
  uint32_t cell = state.cell, rowStart = state.rowStart;
  // Where the next cell starts, in lane 15.
  __m512i next = _mm512_set1_epi32(static_cast<int>(cell));
  __m512i rank = _mm512_add_epi32(_mm512_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
                                  _mm512_set1_epi32(static_cast<int>(index)));
  __m512i quoted = zero, seps = zero, crV = zero, closing = zero, lfs = zero;
  size_t lanes = 0;
  for (size_t g = 0; g < blocks.count;) {
    size_t listed = 0;
    bool stopped = false;
    for (const size_t batchEnd = std::min(blocks.count, g + kBatch); g < batchEnd; g += 8) {
      lanes = std::min<size_t>(8, blocks.count - g);
      const uint64_t* src = reinterpret_cast<const uint64_t*>(blocks.bits + g);
      // Only the blocks there are are read.
      auto half = [lanes](size_t pair) { return static_cast<__mmask8>((lanes > 2 * pair ? 0x0F : 0) | (lanes > 2 * pair + 1 ? 0xF0 : 0)); };
      const __m512i a0 = _mm512_maskz_loadu_epi64(half(0), src), a1 = _mm512_maskz_loadu_epi64(half(1), src + 8),
                    a2 = _mm512_maskz_loadu_epi64(half(2), src + 16), a3 = _mm512_maskz_loadu_epi64(half(3), src + 24);
      const __m512i cr01 = _mm512_permutex2var_epi64(a0, pair0, a1), lq01 = _mm512_permutex2var_epi64(a0, pair1, a1);
      const __m512i cr23 = _mm512_permutex2var_epi64(a2, pair0, a3), lq23 = _mm512_permutex2var_epi64(a2, pair1, a3);
      const __m512i C = _mm512_permutex2var_epi64(cr01, lowHalves, cr23);
      const __m512i R = _mm512_permutex2var_epi64(cr01, highHalves, cr23);
      const __m512i L = _mm512_permutex2var_epi64(lq01, lowHalves, lq23);
      const __m512i Q = _mm512_permutex2var_epi64(lq01, highHalves, lq23);
      // The byte after each block: the next block's first, or what the
      // caller says after the last.
      uint64_t afterSep = blocks.nextEnds, afterLf = blocks.nextLf;
      if (g + 8 < blocks.count) {
        const Bits& following = blocks.bits[g + 8];
        afterSep = (following.commas | following.crs | following.lfs) & 1;
        afterLf = following.lfs & 1;
      }
      const __m512i rawSeps = _mm512_or_si512(C, _mm512_or_si512(R, L));
      const __mmask8 lastLane = static_cast<__mmask8>(1u << (lanes - 1));
      const __m512i nextEnds = _mm512_and_si512(
          _mm512_mask_mov_epi64(_mm512_alignr_epi64(zero, rawSeps, 1), lastLane, _mm512_set1_epi64(static_cast<int64_t>(afterSep))), one);
      const __m512i nextLf = _mm512_and_si512(
          _mm512_mask_mov_epi64(_mm512_alignr_epi64(zero, L, 1), lastLane, _mm512_set1_epi64(static_cast<int64_t>(afterLf))), one);
      __m512i px = Q;
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 1));
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 2));
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 4));
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 8));
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 16));
      px = _mm512_xor_si512(px, _mm512_slli_epi64(px, 32));
      // Each lane's parity, then the parity of the lanes below it.
      __m512i parity = _mm512_srai_epi64(px, 63);
      parity = _mm512_xor_si512(parity, _mm512_alignr_epi64(parity, zero, 7));
      parity = _mm512_xor_si512(parity, _mm512_alignr_epi64(parity, zero, 6));
      parity = _mm512_xor_si512(parity, _mm512_alignr_epi64(parity, zero, 4));
      quoted = _mm512_xor_si512(px, _mm512_xor_si512(_mm512_alignr_epi64(parity, zero, 7), inside));
      crV = _mm512_andnot_si512(quoted, R);
      lfs = _mm512_andnot_si512(quoted, L);
      seps = _mm512_or_si512(_mm512_andnot_si512(quoted, C), _mm512_or_si512(crV, lfs));
      const __m512i opening = _mm512_and_si512(Q, quoted);
      closing = _mm512_andnot_si512(quoted, Q);
      const __m512i before = _mm512_or_si512(_mm512_slli_epi64(seps, 1), Below(seps, prevSeps));
      const __m512i after = _mm512_or_si512(_mm512_srli_epi64(seps, 1), _mm512_slli_epi64(nextEnds, 63));
      const __m512i lfAfterCr = _mm512_and_si512(lfs, _mm512_or_si512(_mm512_slli_epi64(crV, 1), Below(crV, prevCrs)));
      const __m512i loneCr = _mm512_andnot_si512(_mm512_or_si512(_mm512_srli_epi64(lfs, 1), _mm512_slli_epi64(nextLf, 63)), crV);
      const __m512i closingBefore = _mm512_or_si512(_mm512_slli_epi64(closing, 1), Below(closing, prevClosing));
      const __m512i emptyLines = _mm512_and_si512(_mm512_andnot_si512(C, seps),
                                                  _mm512_or_si512(_mm512_slli_epi64(lfs, 1), Below(lfs, prevLfs)));
      const __m512i odd = _mm512_or_si512(_mm512_or_si512(_mm512_andnot_si512(before, opening), _mm512_andnot_si512(after, closing)),
                                          _mm512_or_si512(loneCr, emptyLines));
      const __m512i lowestOdd = _mm512_and_si512(odd, _mm512_sub_epi64(zero, odd));
      const __m512i ev = _mm512_and_si512(_mm512_andnot_si512(lfAfterCr, seps), _mm512_sub_epi64(lowestOdd, one));
      _mm512_store_si512(events, ev);
      _mm512_store_si512(quotedEnds, _mm512_and_si512(ev, closingBefore));
      _mm512_store_si512(crs, crV);
      _mm512_store_si512(lineEnds, _mm512_andnot_si512(C, ev));
      const unsigned odds = _mm512_test_epi64_mask(odd, odd) & ((1u << lanes) - 1);
      const size_t read = odds != 0 ? static_cast<size_t>(__builtin_ctz(odds)) + 1 : lanes;
      // Each block's separators onto the list.
      for (size_t k = 0; k < read; ++k) {
        const __mmask64 e = events[k];
        const __m512i baseV = _mm512_set1_epi32(static_cast<int>(blocks.base + 64 * (g + k)));
        __m512i f = _mm512_maskz_mov_epi8(lineEnds[k], lineFlag);
        f = _mm512_mask_mov_epi8(f, crs[k], crFlag);
        f = _mm512_mask_add_epi8(f, quotedEnds[k], f, quotedFlag);
        _mm512_storeu_si512(flags + listed, _mm512_maskz_compress_epi8(e, f));
        __m512i positions = _mm512_maskz_compress_epi8(e, iota);
        const size_t count = static_cast<size_t>(_mm_popcnt_u64(e));
        _mm512_storeu_si512(stops + listed, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(positions)), baseV));
        for (size_t j = 16; j < count; j += 16) {
          positions = _mm512_alignr_epi32(zero, positions, 4);
          _mm512_storeu_si512(stops + listed + j,
                              _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(positions)), baseV));
        }
        listed += count;
      }
      if (odds != 0) {
        g += read;
        stopped = true;
        break;
      }
      prevSeps = seps;
      prevCrs = crV;
      prevClosing = closing;
      prevLfs = lfs;
      inside = _mm512_permutexvar_epi64(_mm512_set1_epi64(7), _mm512_srai_epi64(quoted, 63));
    }
    // The list into spans: a cell starts one past the separator before it
    // (two past a CR), a quoted one a byte later and a byte shorter at
    // either end.
    int lastLine = -1;
    __m512i lastAfter = zero;
    for (size_t j = 0; j < listed; j += 16) {
      const __m512i at = _mm512_load_si512(stops + j);
      const __m512i f = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + j)));
      const __mmask16 valid = listed - j >= 16 ? static_cast<__mmask16>(0xFFFF)
                                               : static_cast<__mmask16>((1u << (listed - j)) - 1);
      const __mmask16 q = _mm512_test_epi32_mask(f, quotedFlag32), cr = _mm512_test_epi32_mask(f, crFlag32);
      const __mmask16 le = _mm512_mask_test_epi32_mask(valid, f, lineFlag32);
      const __m512i afterStop = _mm512_mask_add_epi32(_mm512_add_epi32(at, one32), cr, _mm512_add_epi32(at, one32), one32);
      const __m512i starts = _mm512_alignr_epi32(afterStop, next, 15);
      next = afterStop;
      const __m512i offsets = _mm512_mask_add_epi32(starts, q, starts, one32);
      const __m512i lengths = _mm512_mask_sub_epi32(_mm512_sub_epi32(at, offsets), q, _mm512_sub_epi32(at, offsets), one32);
      _mm512_storeu_si512(out + written + j, _mm512_permutex2var_epi32(offsets, lowCells, lengths));
      _mm512_storeu_si512(out + written + j + 8, _mm512_permutex2var_epi32(offsets, highCells, lengths));
      _mm512_storeu_si512(ends + noted, _mm512_maskz_compress_epi32(le, rank));
      noted += static_cast<size_t>(_mm_popcnt_u32(le));
      rank = _mm512_add_epi32(rank, _mm512_set1_epi32(16));
      if (le != 0) {
        lastLine = 31 - __builtin_clz(static_cast<unsigned>(le));
        lastAfter = afterStop;
      }
    }
    if (listed > 0) {
      // The next cell starts after the last separator, the next row after
      // the last line end.
      alignas(64) uint32_t lane[16];
      _mm512_store_si512(lane, next);
      cell = lane[(listed - 1) % 16];
      if (lastLine >= 0) {
        _mm512_store_si512(lane, lastAfter);
        rowStart = lane[lastLine];
      }
      next = _mm512_set1_epi32(static_cast<int>(cell));
      // The rank of the cell after the list.
      rank = _mm512_add_epi32(rank, _mm512_set1_epi32(static_cast<int>(listed) - static_cast<int>((listed + 15) / 16 * 16)));
      written += listed;
    }
    if (stopped) {
      pending = noted;
      state.cell = cell;
      state.rowStart = rowStart;
      return DataRead{g, written, true};
    }
  }
  pending = noted;
  state.cell = cell;
  state.rowStart = rowStart;
  if (lanes > 0) {
    // The carry out of the last block read.
    alignas(64) uint64_t q[8], sp[8], cr[8], cl[8], lf[8];
    _mm512_store_si512(q, quoted);
    _mm512_store_si512(sp, seps);
    _mm512_store_si512(cr, crV);
    _mm512_store_si512(cl, closing);
    _mm512_store_si512(lf, lfs);
    const size_t k = lanes - 1;
    state.carry.inside = static_cast<uint64_t>(static_cast<int64_t>(q[k]) >> 63);
    state.carry.cellStart = sp[k] >> 63;
    state.carry.crCarry = cr[k] >> 63;
    state.carry.closingCarry = cl[k] >> 63;
    state.carry.lfCarry = lf[k] >> 63;
  }
  return DataRead{blocks.count, written, false};
}
#undef QM_CSV_WIDE
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

std::vector<DataScanner> DataScanners() {
  std::vector<DataScanner> all{{"portable", ScanDataPortable}};
#ifdef QM_CSV_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
    all.push_back({"avx512vbmi2", ScanDataWide});
#endif
  return all;
}

}  // namespace csv_scan

namespace {

// The widest the machine has, none when that is the portable one (which
// the scan then calls inline).
csv_scan::DataScanFn WideDataScanner() {
  static const csv_scan::DataScanFn best = [] {
    const auto all = csv_scan::DataScanners();
    return all.size() > 1 ? all.back().scan : nullptr;
  }();
  return best;
}

}  // namespace

namespace {

// A slot of the index (see CsvRowTable::Slot) in a table of mask + 1.
inline uint32_t MakeSlot(uint32_t hash, size_t index, size_t mask) {
  return (hash & ~static_cast<uint32_t>(mask)) | static_cast<uint32_t>(index + 1);
}
// Whether the slot may hold the text of this hash.
inline bool SameTag(uint32_t slot, uint32_t hash, size_t mask) {
  return ((slot ^ hash) & ~static_cast<uint32_t>(mask)) == 0;
}
inline size_t SlotIndex(uint32_t slot, size_t mask) { return (slot & mask) - 1; }

}  // namespace

int CsvRowTable::FindIn(const std::vector<Slot>& slots, const std::vector<Span>& spans, std::string_view text,
                        uint32_t hash) const {
  if (slots.empty()) return -1;
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots[i];
    if (slot == 0) return -1;
    if (SameTag(slot, hash, mask) && View(spans[SlotIndex(slot, mask)]) == text)
      return static_cast<int>(SlotIndex(slot, mask));
  }
}

void CsvRowTable::Grow(std::vector<Slot>& slots, const std::vector<Span>& spans, size_t count) const {
  std::vector<Slot> old;
  old.swap(slots);
  const size_t oldMask = old.size() - 1;
  slots.assign(Pow2Above(count * 2 + 2), 0);
  for (const Slot o : old) {
    if (o == 0) continue;
    const size_t index = SlotIndex(o, oldMask);
    Place(slots, Hash(View(spans[index])), index);
  }
}

void CsvRowTable::Place(std::vector<Slot>& slots, uint32_t hash, size_t index) {
  const size_t mask = slots.size() - 1;
  size_t i = hash & mask;
  while (slots[i] != 0) i = (i + 1) & mask;
  slots[i] = MakeSlot(hash, index, mask);
}

size_t CsvRowTable::FindOrAdd(std::vector<Slot>& slots, std::vector<Span>& spans, Span span, bool& added) {
  return FindOrAdd(slots, spans, span, Hash(View(span)), added);
}

size_t CsvRowTable::FindOrAdd(std::vector<Slot>& slots, std::vector<Span>& spans, Span span, uint32_t hash,
                              bool& added) {
  const std::string_view text = View(span);
  if ((spans.size() + 1) * 2 + 2 > slots.size()) Grow(slots, spans, spans.size() + 1);
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots[i];
    if (slot == 0) {
      slot = MakeSlot(hash, spans.size(), mask);
      spans.push_back(span);
      added = true;
      return spans.size() - 1;
    }
    if (SameTag(slot, hash, mask) && View(spans[SlotIndex(slot, mask)]) == text) {
      added = false;
      return SlotIndex(slot, mask);
    }
  }
}

size_t CsvRowTable::AddRecord(Span key) {
  bool added = false;
  const size_t record = FindOrAdd(keySlots_, keys_, key, added);
  if (added) cells_.resize(cells_.size() + columns_.size());
  return record;
}

size_t CsvRowTable::AddColumn(Span name) {
  bool added = false;
  return FindOrAdd(columnSlots_, columns_, name, added);
}

int CsvRowTable::FindColumn(std::string_view name) const { return FindIn(columnSlots_, columns_, name, Hash(name)); }

int CsvRowTable::FindRecord(std::string_view key) const { return FindIn(keySlots_, keys_, key, Hash(key)); }

bool CsvRowTable::Parse(std::string&& text) {
  buffer_.swap(text);
  error_.clear();
  errorRow_ = 0;
  marker_ = false;
  grid_.clear();
  rowEnds_.clear();
  row_.clear();
  rows_ = 0;
  layout_ = Layout::Unknown;
  columnOf_.clear();
  columnsInOrder_ = false;
  columns_.clear();
  columnSlots_.clear();
  keys_.clear();
  keySlots_.clear();
  cells_.clear();
  const bool ok = ParseGrid();
  if (layout_ == Layout::Portrait) LayoutPortrait();
  // The grid is only a step towards the records.
  std::vector<Span>().swap(grid_);
  std::vector<uint32_t>().swap(rowEnds_);
  return ok;
}

// Most of a table is plain cells and quoted cells without doubled quotes;
// the quick scan reads those 64 bytes at a time and hands every row it is
// not sure of to the exact reader, which has the last word on any input.
bool CsvRowTable::ParseGrid() {
  const size_t n = buffer_.size();
  size_t at = 0;
  while (at < n) {
    const Stop stop = ScanQuick(at);
    row_.clear();  // a row the quick scan gave up on is read again
    at = stop.rowStart;
    if (at >= n) break;
    if (!ScanExact(at, stop.until)) return false;
  }
  return true;
}

// A block with an odd byte (see MarkBlock) stops the scan at the row it
// is in.
CsvRowTable::Stop CsvRowTable::ScanQuick(size_t from) {
  const char* p = buffer_.data();
  const size_t n = buffer_.size();
  size_t rowStart = from, cell = from;
  csv_scan::Carry carry;
  // A landscape data row (once the first has sized the arrays) is read
  // straight onto the end of the records' cells, and its key's slot is
  // fetched while the rest of the row is read.
  bool straight = false;
  Spans* out = &row_;
  Span* w = nullptr;     // where the next cell goes
  Span* room = nullptr;  // the end of out's room
  size_t rowBegin = 0;
  uint32_t keyHash = 0;
  const csv_scan::DataScanFn wide = WideDataScanner();
  // Room for a block's worth of cells, checked as each row and each block
  // starts rather than at every cell.
  auto makeRoom = [&](size_t cells) {
    if (static_cast<size_t>(room - w) >= cells) return;
    const size_t count = static_cast<size_t>(w - out->data());
    out->setSize(count);
    out->reserve(count + cells);
    w = out->data() + count;
    room = out->data() + out->capacity();
  };
  auto startRow = [&] {
    straight = layout_ == Layout::Landscape && rows_ > 3 && columnsInOrder_;
    out = straight ? &cells_ : &row_;
    rowBegin = out->size();
    w = out->data() + rowBegin;
    room = out->data() + out->capacity();
    makeRoom(64);
  };
  auto push = [&](size_t a, size_t b) __attribute__((always_inline)) {
    // A quoted cell here is a quote, its text and a quote (an empty cell's
    // first byte is its separator).
    const uint32_t quoted = p[a] == '"';
    const Span span{static_cast<uint32_t>(a) + quoted, static_cast<uint32_t>(b - a) - 2 * quoted};
    *w++ = span;
    if (straight && a == rowStart) {
      keyHash = Hash(View(span));
      __builtin_prefetch(keySlots_.data() + (keyHash & (keySlots_.size() - 1)));
    }
  };
  auto endRow = [&] {
    out->setSize(static_cast<size_t>(w - out->data()));
    if (straight)
      EndRecordRow(rowBegin, keyHash);
    else
      EndRow();
    startRow();
  };
  auto stop = [&](size_t until) {
    out->setSize(rowBegin);  // the row is read again
    return Stop{rowStart, until};
  };
  constexpr size_t kWindow = 64;  // blocks classified at a time
  // The data rows read but not yet keyed: where each ends among the cells
  // (room for a window's cells and the extra writes).
  uint32_t ends[64 * kWindow + 16];
  uint32_t hashes[64 * kWindow + 16];
  size_t pending = 0;
  // Keys the pending rows: their hashes first, with the slots fetched, then
  // each row into its record. Records only ever move towards the front, so
  // the cells are moved in place; a short row's record is wider than the
  // row, and the cells after it are moved back to make room.
  auto flush = [&] {
    if (pending == 0) return;
    const size_t count = pending;
    const size_t width = columns_.size();
    // Room for every key up front, so the keying below neither grows the
    // index nor the keys (and needs no call per row).
    if ((keys_.size() + count + 1) * 2 + 2 > keySlots_.size()) Grow(keySlots_, keys_, keys_.size() + count);
    if (keys_.capacity() < keys_.size() + count) keys_.reserve(std::max(keys_.size() + count, 2 * keys_.capacity()));
    Slot* const slots = keySlots_.data();
    const size_t slotMask = keySlots_.size() - 1;
    size_t src = rowBegin;
    for (size_t k = 0; k < count; ++k) {
      hashes[k] = Hash(View(cells_.data()[src]));
      __builtin_prefetch(slots + (hashes[k] & slotMask));
      src = ends[k];
    }
    size_t written = static_cast<size_t>(w - cells_.data());
    size_t dst = rowBegin, shift = 0;
    src = rowBegin;
    for (size_t k = 0; k < count; ++k) {
      size_t end = ends[k] + shift;
      ++rows_;
      bool added = false;
      size_t record = 0;
      const Span key = cells_.data()[src];
      const uint32_t hash = hashes[k];
      for (size_t i = hash & slotMask;; i = (i + 1) & slotMask) {
        Slot& slot = slots[i];
        if (slot == 0) {
          record = keys_.size();
          slot = MakeSlot(hash, record, slotMask);
          keys_.push_back(key);
          added = true;
          break;
        }
        if (SameTag(slot, hash, slotMask) && View(keys_[SlotIndex(slot, slotMask)]) == View(key)) {
          record = SlotIndex(slot, slotMask);
          break;
        }
      }
      const size_t length = end - src;
      if (!added) {
        // A key seen before: the row's cells replace the earlier ones as
        // far as the row goes.
        Span* c = cells_.data();
        std::copy(c + src, c + src + std::min(length, width), c + record * width);
      } else if (length >= width) {
        // Cells beyond the named columns go.
        Span* c = cells_.data();
        if (dst != src) std::memmove(c + dst, c + src, width * sizeof(Span));
        dst += width;
      } else {
        // Missing cells are empty.
        if (dst + width > end) {
          const size_t more = dst + width - end;
          cells_.setSize(written);
          cells_.reserve(written + more + 64);
          Span* c = cells_.data();
          std::memmove(c + end + more, c + end, (written - end) * sizeof(Span));
          written += more;
          shift += more;
          end += more;
        }
        Span* c = cells_.data();
        if (dst != src) std::memmove(c + dst, c + src, length * sizeof(Span));
        std::fill(c + dst + length, c + dst + width, Span{});
        dst += width;
      }
      src = end;
    }
    // The row being read goes after the records.
    Span* c = cells_.data();
    if (dst != src) std::memmove(c + dst, c + src, (written - src) * sizeof(Span));
    cells_.setSize(dst);
    rowBegin = dst;
    w = c + dst + (written - src);
    room = c + cells_.capacity();
    pending = 0;
  };
  startRow();
  csv_scan::Bits window[kWindow];
  char tail[64];
  const csv_scan::ClassifyFn classify = Classify();
  for (size_t from64 = from; from64 < n; from64 += 64 * kWindow) {
    const size_t left = n - from64;
    const size_t whole = std::min(kWindow, left / 64);
    classify(p + from64, whole, window);
    // The next window's bytes are fetched while this one is read (a text
    // just read from a file is rarely in the cache).
    for (size_t b = 64 * kWindow; b < std::min(left, 2 * 64 * kWindow); b += 64)
      __builtin_prefetch(p + from64 + b, 0, 3);
    size_t blocks = whole;
    if (whole < kWindow && left % 64 != 0) {
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, p + from64 + 64 * whole, left % 64);
      classify(tail, 1, window + whole);
      ++blocks;
    }
    for (size_t k = 0; k < blocks; ++k) {
      const size_t base = from64 + 64 * k;
      if (straight) {
        // Data rows: the rest of the window's cells and row ends are
        // written in one go (without a branch per cell), then the rows are
        // keyed together.
        const size_t end = from64 + 64 * blocks;
        const bool more = end < n;
        const csv_scan::DataBlocks data{window + k, blocks - k, static_cast<uint32_t>(base),
                                        !more || IsSeparator(p[end]) ? 1u : 0u, more && p[end] == '\n' ? 1u : 0u};
        makeRoom(64 * (blocks - k));
        csv_scan::DataState state{carry, static_cast<uint32_t>(cell), static_cast<uint32_t>(rowStart)};
        const uint32_t index = static_cast<uint32_t>(w - cells_.data());
        const csv_scan::DataRead read = wide != nullptr ? wide(data, state, w, index, ends, pending)
                                                        : csv_scan::ScanDataPortable(data, state, w, index, ends, pending);
        w += read.cells;
        carry = state.carry;
        cell = state.cell;
        rowStart = state.rowStart;
        if (read.odd) {
          flush();
          return stop(base + 64 * read.blocks);
        }
        break;
      }
      const bool more = base + 64 < n;
      const uint64_t nextEnds = !more || IsSeparator(p[base + 64]) ? 1 : 0;
      const uint64_t nextLf = more && p[base + 64] == '\n' ? 1 : 0;
      const csv_scan::Marks marks = csv_scan::MarkBlock(window[k], carry, nextEnds, nextLf);
      uint64_t events = marks.events;
      makeRoom(64);
      while (events != 0) {
        const size_t s = base + static_cast<size_t>(__builtin_ctzll(events));
        events &= events - 1;
        const char c = p[s];
        if (c == ',') {
          push(cell, s);
          cell = s + 1;
          continue;
        }
        if (s == rowStart) return stop(s + 1);  // an empty line
        push(cell, s);
        cell = rowStart = s + (c == '\r' ? 2 : 1);
        endRow();
      }
      if (marks.odd != 0) return stop(base + 64);
    }
    flush();
  }
  // The last row without a line end is the exact reader's.
  flush();
  return stop(n);
}

// Csv's state machine, writing spans instead of strings: an unquoted cell
// is the bytes as they stand; a quoted cell is unquoted in place (its text
// only ever moves towards its own start). Reads from a row start until a
// row ends at or past until, or to the end.
bool CsvRowTable::ScanExact(size_t& at, size_t until) {
  enum class State { RowStart, Unquoted, Quoted, FieldStart, QuoteInQuoted, AfterCr };
  char* p = buffer_.data();
  const size_t n = buffer_.size();
  size_t i = at;
  State state = State::RowStart;
  size_t start = 0;  // where the current cell's text begins
  size_t write = 0;  // the end of a quoted cell's text so far
  auto pushCell = [&](size_t from, size_t to) {
    row_.push_back(Span{static_cast<uint32_t>(from), static_cast<uint32_t>(to - from)});
  };
  auto pushEmpty = [&] { row_.push_back(Span{}); };
  auto pushRow = [&] { EndRow(); };
  auto fail = [&](const std::string& message) {
    // The row being read is not kept.
    row_.clear();
    error_ = message;
    errorRow_ = static_cast<int>(rows_) + 1;
    return false;
  };

  while (i < n) {
    char c = p[i];
    switch (state) {
      case State::RowStart:
        if (i >= until) {
          at = i;
          return true;
        }
        if (c == '\r' || c == '\n') return fail(Csv::ErrorEmptyLine());
        if (c == '"') {
          state = State::Quoted;
          start = write = ++i;
        } else if (c == ',') {
          pushEmpty();
          state = State::FieldStart;
          ++i;
        } else {
          state = State::Unquoted;
          start = i;
        }
        break;
      case State::Unquoted: {
        size_t j = i;
        while (j < n && !IsSeparator(p[j])) ++j;
        i = j;
        if (i == n) break;
        c = p[i];
        pushCell(start, i);
        ++i;
        if (c == ',') {
          state = State::FieldStart;
        } else if (c == '\r') {
          state = State::AfterCr;
        } else {
          pushRow();
          state = State::RowStart;
        }
        break;
      }
      case State::Quoted: {
        const char* q = static_cast<const char*>(std::memchr(p + i, '"', n - i));
        const size_t j = q != nullptr ? static_cast<size_t>(q - p) : n;
        if (write != i) std::memmove(p + write, p + i, j - i);
        write += j - i;
        if (j == n) {
          i = n;
        } else {
          i = j + 1;
          state = State::QuoteInQuoted;
        }
        break;
      }
      case State::FieldStart:
        if (c == ',') {
          pushEmpty();
          ++i;
        } else if (c == '"') {
          state = State::Quoted;
          start = write = ++i;
        } else if (c == '\r') {
          pushEmpty();
          state = State::AfterCr;
          ++i;
        } else if (c == '\n') {
          pushEmpty();
          pushRow();
          state = State::RowStart;
          ++i;
        } else {
          state = State::Unquoted;
          start = i;
        }
        break;
      case State::QuoteInQuoted:
        ++i;
        if (c == ',') {
          pushCell(start, write);
          state = State::FieldStart;
        } else if (c == '\r') {
          pushCell(start, write);
          state = State::AfterCr;
        } else if (c == '\n') {
          pushCell(start, write);
          pushRow();
          state = State::RowStart;
        } else if (c == '"') {
          p[write++] = '"';
          state = State::Quoted;
        } else {
          return fail(Csv::ErrorBadQuote());
        }
        break;
      case State::AfterCr:
        if (c != '\n') return fail(Csv::ErrorLoneCr());
        ++i;
        pushRow();
        state = State::RowStart;
        break;
    }
  }
  switch (state) {
    case State::Unquoted:
      pushCell(start, n);
      pushRow();
      break;
    case State::QuoteInQuoted:
      pushCell(start, write);
      pushRow();
      break;
    case State::FieldStart:
      pushEmpty();
      pushRow();
      break;
    case State::Quoted:
      return fail(Csv::ErrorUnclosedQuote());
    case State::AfterCr:
      // A last row ended by a lone CR is dropped.
      row_.clear();
      break;
    default:
      break;
  }
  at = n;
  return true;
}

// Each row as it ends: the first names the layout; a landscape table's
// records go straight into place, a portrait one is kept whole and laid out
// at the end (its records run across the rows).
void CsvRowTable::EndRow() {
  const size_t r = rows_++;
  if (r == 0) {
    const std::string_view marker = View(row_[0]);
    if (marker == CsvRawGridDataConvert::LandscapeMarker()) layout_ = Layout::Landscape;
    else if (marker == CsvRawGridDataConvert::PortraitMarker()) layout_ = Layout::Portrait;
    else layout_ = Layout::None;
    marker_ = layout_ != Layout::None;
  }
  if (layout_ == Layout::Portrait) {
    grid_.insert(grid_.end(), row_.begin(), row_.end());
    rowEnds_.push_back(static_cast<uint32_t>(grid_.size()));
  } else if (layout_ == Layout::Landscape && r == 2) {
    // Row 2 names the columns; a name given twice is one column (the
    // later cell wins).
    for (const Span& name : row_) columnOf_.push_back(static_cast<int>(AddColumn(name)));
    columnsInOrder_ = columns_.size() == columnOf_.size();
  } else if (layout_ == Layout::Landscape && r > 2 && !row_.empty()) {
    const size_t width = columns_.size();
    if (r == 3) {
      // As many records as rows of the first one's length fit in the rest.
      const Span& last = row_.back();
      const size_t length = std::max<size_t>(16, last.offset + last.length - row_.front().offset + 2);
      const size_t guess = (buffer_.size() - row_.front().offset) / length + 16;
      keys_.reserve(guess);
      cells_.reserve(guess * width);
      // The index at a load of a quarter: a key's first probe mostly ends
      // the search.
      keySlots_.assign(Pow2Above(guess * 4 + 2), 0);
    }
    bool added = false;
    const size_t record = FindOrAdd(keySlots_, keys_, row_[0], added);
    const size_t common = std::min(row_.size(), columnOf_.size());
    if (added && columnsInOrder_) {
      // The usual row: its cells are the record as they stand.
      const size_t begin = cells_.size();
      cells_.resize(begin + width);
      std::copy(row_.begin(), row_.begin() + common, cells_.begin() + begin);
    } else {
      if (added) cells_.resize(cells_.size() + width);
      Span* cells = cells_.data() + record * width;
      for (size_t j = 0; j < common; ++j) cells[columnOf_[j]] = row_[j];
    }
  }
  row_.clear();
}

void CsvRowTable::EndRecordRow(size_t begin, uint32_t keyHash) {
  ++rows_;
  const size_t width = columns_.size();
  bool added = false;
  const size_t record = FindOrAdd(keySlots_, keys_, cells_[begin], keyHash, added);
  if (added) {
    // Cells beyond the named columns go, missing ones are empty.
    cells_.resize(begin + width);
    return;
  }
  // A key seen before: the row's cells replace the earlier ones as far as
  // the row goes.
  const size_t common = std::min(cells_.size() - begin, width);
  std::copy(cells_.begin() + begin, cells_.begin() + begin + common, cells_.begin() + record * width);
  cells_.resize(begin);
}

void CsvRowTable::LayoutPortrait() {
  if (rowEnds_.size() < 2) return;
  // Column 1 of every row from row 1 on names a field.
  std::vector<int> columnOf(rowEnds_.size(), -1);
  for (size_t k = 1; k < rowEnds_.size(); ++k) {
    const uint32_t from = rowEnds_[k - 1], to = rowEnds_[k];
    if (to - from < 2 || grid_[from + 1].length == 0) continue;
    columnOf[k] = static_cast<int>(AddColumn(grid_[from + 1]));
  }
  const size_t width = columns_.size();
  // Row 1 holds the keys from column 2 on.
  const uint32_t keysFrom = rowEnds_[0], keysTo = rowEnds_[1];
  for (uint32_t j = 2; j < keysTo - keysFrom; ++j) {
    const Span key = grid_[keysFrom + j];
    if (key.length == 0) continue;
    const size_t record = AddRecord(key);
    for (size_t k = 1; k < rowEnds_.size(); ++k) {
      if (columnOf[k] < 0) continue;
      const uint32_t from = rowEnds_[k - 1], to = rowEnds_[k];
      if (j < to - from) cells_[record * width + static_cast<size_t>(columnOf[k])] = grid_[from + j];
    }
  }
}

CsvKeyedTable CsvRowTable::ToKeyed() const {
  CsvKeyedTable table;
  table.reserve(keys_.size());
  for (size_t r = 0; r < keys_.size(); ++r) {
    CsvRow& row = table[std::string(Key(r))];
    row.reserve(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) row[std::string(ColumnName(c))] = std::string(Cell(r, c));
  }
  return table;
}
