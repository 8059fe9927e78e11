#pragma once
// The byte classification under the row model's quick scan: for each
// 64-byte block, which bytes are commas, CRs, LFs and quotes. There is one
// classifier per instruction set the machine may have; the scan uses the
// widest, and the tests hold each to the portable one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace csv_scan {

struct Bits {
  uint64_t commas = 0;
  uint64_t crs = 0;
  uint64_t lfs = 0;
  uint64_t quotes = 0;
};

// Classifies `blocks` whole blocks from p into out[0..blocks).
using ClassifyFn = void (*)(const char* p, size_t blocks, Bits* out);

struct Classifier {
  const char* name;
  ClassifyFn classify;
};

// The portable one first, the widest last; only those this machine runs.
std::vector<Classifier> Classifiers();

}  // namespace csv_scan
