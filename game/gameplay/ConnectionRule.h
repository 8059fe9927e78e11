#pragma once
// The one rule of what a finger may connect, shared by the touch layer, the
// deadlock search and the headless bot so they can never disagree.
//
// It reads the board value it is given: pieces by index, borders from its
// border grid. CanFollow takes the two pieces explicitly, so a search can ask
// about a board it is only imagining (pieces swapped, shuffled) without
// moving them.
#include <cstddef>
#include <vector>

#include "engine/Types.h"

class BoardModel;

class ConnectionRule {
 public:
  enum class Step {
    Ignore,   // nothing changes
    Connect,  // the cell's piece joins the connection
    PopBack,  // the finger went back: the last piece leaves the connection
  };

  // Only a piece whose connect component allows it starts a connection.
  static bool CanStart(const BoardModel& board, int piece);

  // Whether `next` in nextCell may follow `last` in lastCell: distinct pieces
  // in one of the 8 neighbouring cells, no border closing the step (corners
  // included), and `last`'s connectable ids accepting `next` (the earlier
  // piece decides; the relation is not symmetric).
  static bool CanFollow(const BoardModel& board, int last, const engine::Vec2& lastCell, int next,
                        const engine::Vec2& nextCell);

  // Whether a finger can draw `pieces` in this order, cells[i] being where
  // pieces[i] stands. A bomb met on the way travels with the finger into
  // the last connected cell, so from then on the bomb, not the piece drawn
  // before, decides who may follow (the touch layer asks the occupant of
  // the last connected cell). The search does not know of the carry; the
  // bot keeps only connections that pass this.
  static bool CanDraw(const BoardModel& board, const std::vector<int>& pieces, const std::vector<engine::Vec2>& cells);

  // What entering `cell` does to a connection (cells, first to last).
  // Going back onto the second-to-last piece pops; entering any other piece
  // already in the connection, or the last one, does nothing.
  static Step Classify(const BoardModel& board, const std::vector<engine::Vec2>& connected, const engine::Vec2& cell);

  // Whether a lifted connection of `count` pieces is played (the setting
  // "EliminationLimitNum"); there is no upper limit.
  static bool IsLongEnough(size_t count, int limit);
};
