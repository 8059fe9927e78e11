#pragma once
// Board values for rule tests: no director, scene, entity or singleton, just
// a BoardModel filled by hand.
#include <string>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "board/BorderHelper.h"

struct BoardValue {
  BoardModel board;
  int borderPiece = -1;

  // Every cell placeable unless `types` (row-major) says otherwise.
  BoardValue(int width, int height, const std::vector<int>& types = {}) {
    board.Reset(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        board.SetType(x, y, i < types.size() ? types[i] : BoardModel::kPlaceable);
      }
    }
  }

  // A piece that connects to its own id (and `accepts`), starts when asked.
  int Piece(const std::string& id, std::vector<std::string> accepts = {}, bool connectFirst = true) {
    BoardPiece p;
    p.id = board.IdOf(id);
    if (accepts.empty()) accepts.push_back(id);
    std::vector<int> ids;
    for (const std::string& a : accepts) ids.push_back(board.IdOf(a));
    p.accepts = board.AddAcceptSet(ids);
    p.connectFirst = connectFirst;
    p.colored = id.rfind("Elimination", 0) == 0;
    return board.AddPiece(p);
  }
  int Place(const std::string& id, int x, int y, std::vector<std::string> accepts = {}, bool connectFirst = true) {
    const int p = Piece(id, std::move(accepts), connectFirst);
    board.SetOccupant(x, y, p);
    return p;
  }
  // Places one piece per letter: R G B Y P coloured pieces, '.' nothing,
  // any other letter a piece of that name that connects to its own kind.
  void Rows(const std::vector<std::string>& rows) {
    const char* names[] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                           "EliminationPurple"};
    const std::string letters = "RGBYP";
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        const char c = rows[y][x];
        if (c == '.') continue;
        const size_t k = letters.find(c);
        Place(k != std::string::npos ? names[k] : std::string(1, c), static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
  // A border on that edge of a cell (one shared border piece, no hit points).
  void Border(const engine::Vec2& cell, Direction side, int piece = -1) {
    if (piece < 0) {
      if (borderPiece < 0) borderPiece = board.AddPiece(BoardPiece());
      piece = borderPiece;
    }
    long row = 0, column = 0;
    BorderHelper::EdgeSlot(cell, side, row, column);
    board.SetBorder(row, column, piece);
  }
};
