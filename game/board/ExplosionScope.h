#pragma once
// The reach of a bomb's explosion as one pure function over plain grid data:
// which cells a bomb (and every bomb inside its reach, recursively) blows up,
// as trees of cells rooted at the first bomb, and the levels in which the
// explosion spreads outwards, one level per interval. The preview on the
// board, the attack prediction, the skill prompt, the explosion itself, the
// win settlement and the bot all read the same `cells`, so what is shown and
// predicted is exactly what explodes.
#include <string>
#include <vector>

#include "engine/Types.h"

class Entity;
class BoardModel;

// The board as the explosion sees it: which cells hold a bomb, and the cells
// each bomb's forms reach (offsets from the bomb's cell).
struct ExplosionGrid {
  int width = 0;
  int height = 0;
  // Per cell, row-major (y * width + x): index into `forms` of the bomb
  // standing there, -1 when no bomb stands there.
  std::vector<int> bomb;
  // The distinct reaches of the bombs on the board, each offset once, in the
  // order the forms are named.
  std::vector<std::vector<engine::Vec2>> forms;

  void Reset(int w, int h);
  // Adds a reach; returns its index for SetBomb.
  int AddForm(std::vector<engine::Vec2> offsets);
  void SetBomb(int x, int y, int form);
  int BombAt(int x, int y) const;
  bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // The bombs of a board value, with its reaches in the board's order.
  static ExplosionGrid FromBoard(const BoardModel& board);
};

struct ExplosionTreeNode {
  engine::Vec2 cell;
  int parent = -1;
  int firstChild = -1;
  int lastChild = -1;
  int nextSibling = -1;
};

struct ExplosionResult {
  // Every cell a form reached, each once, in the order reached (the raw
  // scope: cells cut off from their bomb or in rows that never explode
  // included).
  std::vector<engine::Vec2> reach;
  // The nodes of all trees; `roots` indexes the tree roots. A chained bomb's
  // reach hangs under its node in an earlier tree, one level down (the
  // grafted tree's own root is left childless and unused).
  std::vector<ExplosionTreeNode> nodes;
  std::vector<int> roots;
  // The explosion, level by level: the cells of the first tree that explode,
  // each once, at the first level that reaches it. A level whose cells were
  // all trimmed stays as an empty interval; empty levels at the end are
  // dropped.
  std::vector<std::vector<engine::Vec2>> levels;
  // The cells that explode: `levels` in order.
  std::vector<engine::Vec2> cells;

  // Children of a node in order.
  std::vector<int> Children(int node) const;
};

class ExplosionScope {
 public:
  // Rows above this one are never hit (nor shown, nor predicted): the board
  // map's top rows have no explosion indicators.
  static constexpr int kFirstExplodingRow = 12;
  static bool RowExplodes(float y) { return y >= static_cast<float>(kFirstExplodingRow); }

  // The explosion of the bomb standing in `start`. A start that holds no
  // bomb gives an empty result.
  static ExplosionResult Compute(const ExplosionGrid& grid, const engine::Vec2& start);

  // The form names of a piece: none unless it is a bomb.
  static bool IsBomb(const Entity* entity);
  static std::vector<std::string> FormNames(const Entity* entity);

  // Cell key x * 65536 + y (non-negative board coordinates).
  static int Key(const engine::Vec2& cell) {
    return static_cast<int>(cell.x) * 65536 + static_cast<int>(cell.y);
  }
};

// Builds a tree over a set of cells: breadth first from the root, through
// 8-neighbours (Top, Right, Bottom, Left, TopRight, BottomRight, BottomLeft,
// TopLeft) that are in the set. Cells not connected to the root through the
// set get no node. The root is in the tree whether or not it is in the set.
class TreeGeneration {
 public:
  // Cells outside width x height are ignored.
  TreeGeneration(int width, int height);
  // Appends the tree's nodes to `store` (root first, breadth-first order)
  // and returns the root's index; `created`, when given, receives every
  // index created, root first.
  int Generate(const engine::Vec2& root, const std::vector<engine::Vec2>& cells,
               std::vector<ExplosionTreeNode>& store, std::vector<int>* created = nullptr);

 private:
  int width_;
  int height_;
  std::vector<int> inCells_;  // stamp: cell is in the current set
  std::vector<int> seen_;     // stamp: cell has a node in the current tree
  int stamp_ = 0;
  std::vector<int> queue_;
};
