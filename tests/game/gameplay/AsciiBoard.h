#pragma once
// Boards drawn as text, one string per row:
//   .  empty placeable cell      #  block cell       E  emission cell
//   -  no cell (type 0)          a-z a piece that falls
//   *  a piece that does not fall                    F  the "Falling" piece
//   R G B Y P  ordinary coloured pieces (connectable with their own colour)
// Borders are edges: "b x y" under cell (x, y), "r x y" right of it.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../entity/EntityFixture.h"
#include "board/BorderHelper.h"
#include "entity/MapData.h"

inline std::string ColourId(char c) {
  switch (c) {
    case 'R': return "EliminationRed";
    case 'G': return "EliminationGreen";
    case 'B': return "EliminationBlue";
    case 'Y': return "EliminationYellow";
    case 'P': return "EliminationPurple";
    default: return "";
  }
}

struct AsciiBoard {
  std::map<Entity*, char> labels;
  Entity* borderPiece = nullptr;

  // Builds MapData and the pieces (children of `parent`).
  void Build(engine::Node* parent, const std::vector<std::string>& rows, const std::vector<std::string>& borders = {}) {
    int h = static_cast<int>(rows.size());
    int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::vector<int> types;
    for (const std::string& row : rows) {
      for (char c : row) {
        types.push_back(c == '#' ? MapCell::kBlock : c == 'E' ? MapCell::kEmission : c == '-' ? MapCell::kNone
                                                                                             : MapCell::kPlaceable);
      }
    }
    MapData* map = MapData::GetInstance();
    map->Reset(w, h, types);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        char c = rows[y][x];
        if (c == '.' || c == '#' || c == 'E' || c == '-') continue;
        std::string id = ColourId(c);
        if (id.empty()) id = c == 'F' ? "Falling" : std::string("Piece") + c;
        Entity* e = MakePiece(id);
        if (c == '*') e->GetComponent<ComFall>()->fallEnabled = false;
        e->GetComponent<ComConnect>()->connectFirst = true;
        parent->addChild(e);
        e->GetComponent<ComCellAssociation>()->AssociateCoord({static_cast<float>(x), static_cast<float>(y)});
        labels[e] = c;
      }
    }
    if (!borders.empty()) {
      borderPiece = Entity::create();
      parent->addChild(borderPiece);
    }
    for (const std::string& b : borders) {
      std::istringstream in(b);
      char side = 0;
      float x = 0, y = 0;
      in >> side >> x >> y;
      BorderHelper::GetBorderCell({x, y}, side == 'b' ? Direction::Bottom : Direction::Right) = borderPiece;
    }
  }

  // The grid as text, pieces by label ('?' for a piece without one).
  std::vector<std::string> Picture() const {
    MapData* map = MapData::GetInstance();
    std::vector<std::string> out;
    for (int y = 0; y < map->GetHeight(); ++y) {
      std::string row;
      for (int x = 0; x < map->GetWidth(); ++x) {
        const MapCell& c = map->cells[y][x];
        if (c.occupant != nullptr) {
          auto it = labels.find(c.occupant);
          row += it != labels.end() ? it->second : '?';
          continue;
        }
        row += c.type == MapCell::kBlock ? '#' : c.type == MapCell::kEmission ? 'E' : c.type == MapCell::kNone ? '-' : '.';
      }
      out.push_back(row);
    }
    return out;
  }
};
