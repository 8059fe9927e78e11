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

// A cell of the buffer.
struct Cell {
  uint32_t offset;
  uint32_t length;
};

// One block of data rows as the cell writer takes it: the separators that
// end cells (the LF of a CR LF left out), which of them follow a closing
// quote, which are CRs (the cell after starts one byte later) and which end
// rows; where the block starts and where its first cell does.
struct BlockCells {
  uint64_t events;
  uint64_t quotedEnds;
  uint64_t crs;
  uint64_t lineEnds;
  uint32_t base;
  uint32_t cell;
};

// Writes a cell per event of count blocks, one block after another, into
// out (a quoted one without its quotes) and, for each line end, the cell
// count up to and including it (from index, out's place among the cells)
// at ends[pending++]; returns the cells written. Either may be written past
// what it keeps, out up to 64 cells a block in all, ends up to 16 entries.
using CellsFn = size_t (*)(const BlockCells* blocks, size_t count, uint32_t index, Cell* out, uint32_t* ends,
                           size_t& pending);

struct CellWriter {
  const char* name;
  CellsFn write;
};

// As the classifiers: the portable one first, the widest last.
std::vector<CellWriter> CellWriters();

}  // namespace csv_scan
