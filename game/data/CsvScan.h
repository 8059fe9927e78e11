#pragma once
// The byte classification under the row model's quick scan: for each
// 64-byte block, which bytes are commas, CRs, LFs and quotes; and the
// data-row scanner that turns a run of classified blocks into cells and
// row ends. There is one of each per instruction set the machine may have;
// the scan uses the widest, and the tests hold each to the portable one.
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

// The scan's state from block to block.
struct Carry {
  uint64_t inside = 0;        // all ones while the block begins inside quotes
  uint64_t cellStart = 1;     // whether the block's first byte begins a cell
  uint64_t crCarry = 0;       // whether the block before ended with a CR
  uint64_t closingCarry = 0;  // whether it ended with a closing quote
  uint64_t lfCarry = 1;       // whether its last byte ended a row
};

// Blocks of data rows: their classes, where the first starts, and whether
// the byte after the last ends a cell and whether it is an LF (a cell
// ends at the end of the text).
struct DataBlocks {
  const Bits* bits;
  size_t count;
  uint32_t base;
  uint64_t nextEnds;
  uint64_t nextLf;
};

// Where the scan is: its carry, the start of the cell and of the row being
// read.
struct DataState {
  Carry carry;
  uint32_t cell;
  uint32_t rowStart;
};

// The blocks read (the last with an odd byte when odd: its cells before
// that byte are read) and the cells written.
struct DataRead {
  size_t blocks;
  size_t cells;
  bool odd;
};

// Reads data rows as the quick scan does: quotes paired by parity, and a
// block with an odd byte (a quote that neither opens nor closes a cell, a
// lone CR, an empty line) read up to that byte. Writes a cell per
// separator into out (a quoted cell without its quotes; the LF of a CR LF
// ends nothing) and, for each row end, the cell count up to and including
// it (from index, out's place among the cells) at ends[pending++]. Either
// may be written past what it keeps: out up to 64 cells a block in all,
// ends up to 16 entries.
using DataScanFn = DataRead (*)(const DataBlocks& blocks, DataState& state, Cell* out, uint32_t index,
                                uint32_t* ends, size_t& pending);

struct DataScanner {
  const char* name;
  DataScanFn scan;
};

// As the classifiers: the portable one first, the widest last.
std::vector<DataScanner> DataScanners();

}  // namespace csv_scan
