/*
 * Works out which cells a bomb and the bombs it sets off blow up, and in which order. FromBoard
 * reduces the board to a grid of form indices. Compute then visits the reached cells one by one,
 * has TreeGeneration build a tree for each bomb among them, and joins a chained bomb's tree to the
 * node where that bomb stands. A last walk down the first tree turns its depths into explosion
 * levels.
 */
#include "board/ExplosionScope.h"

#include <unordered_map>
#include <utility>

#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "board/TileForm.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComForms.h"
#include "entity/Entity.h"

namespace {
// Top, Right, Bottom, Left, TopRight, BottomRight, BottomLeft, TopLeft.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
// Paired with kDx by index. This order fixes the order of siblings, and so the order of cells
// within a level.
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// Appends in constant time through lastChild. The child's old sibling link is cut, so a node moved
// from another tree does not bring its former siblings along; the old parent's links are left to
// the caller.
void AppendChild(std::vector<ExplosionTreeNode>& nodes, int parent, int child) {
  nodes[child].parent = parent;
  nodes[child].nextSibling = -1;
  if (nodes[parent].lastChild < 0) {
    nodes[parent].firstChild = child;
  } else {
    nodes[nodes[parent].lastChild].nextSibling = child;
  }
  nodes[parent].lastChild = child;
}
}  // namespace

// Negative sizes become 0, which leaves no cell inside. Form indices from before a reset are no
// longer valid.
void ExplosionGrid::Reset(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  bomb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
  forms.clear();
}

int ExplosionGrid::AddForm(std::vector<engine::Vec2> offsets) {
  forms.push_back(std::move(offsets));
  return static_cast<int>(forms.size()) - 1;
}

void ExplosionGrid::SetBomb(int x, int y, int form) {
  if (IsInside(x, y)) bomb[static_cast<size_t>(y * width + x)] = form;
}

int ExplosionGrid::BombAt(int x, int y) const {
  if (!IsInside(x, y)) return -1;
  int f = bomb[static_cast<size_t>(y * width + x)];
  // An index without a form reads as no bomb, so callers may index forms with any non-negative
  // result.
  return f >= 0 && static_cast<size_t>(f) < forms.size() ? f : -1;
}

ExplosionGrid ExplosionGrid::FromBoard(MapData& map, const TileForm& catalogue) {
  ExplosionGrid grid;
  grid.Reset(map.GetWidth(), map.GetHeight());
  std::unordered_map<std::string, int> known;
  std::string key;
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const Entity* occupant = map.cells[static_cast<size_t>(y)][static_cast<size_t>(x)].occupant;
      if (!ExplosionScope::IsBomb(occupant)) continue;
      const auto* forms = occupant->FindComponent<ComForms>();
      if (forms == nullptr || forms->formNames.empty()) continue;
      // Bombs with the same list of names share one form. The line break after each name keeps
      // "ab", "c" apart from "a", "bc".
      key.clear();
      for (const std::string& name : forms->formNames) {
        key += name;
        key += '\n';
      }
      auto it = known.find(key);
      if (it == known.end()) {
        it = known.emplace(key, grid.AddForm(catalogue.GetForm(forms->formNames, engine::Vec2(0.f, 0.f)))).first;
      }
      grid.SetBomb(x, y, it->second);
    }
  }
  return grid;
}

ExplosionGrid ExplosionGrid::FromBoard() { return FromBoard(*MapData::GetInstance(), *TileForm::GetInstance()); }

std::vector<int> ExplosionResult::Children(int node) const {
  std::vector<int> out;
  if (node < 0 || static_cast<size_t>(node) >= nodes.size()) return out;
  for (int c = nodes[static_cast<size_t>(node)].firstChild; c >= 0; c = nodes[static_cast<size_t>(c)].nextSibling) {
    out.push_back(c);
  }
  return out;
}

bool ExplosionScope::IsBomb(const Entity* entity) {
  if (entity == nullptr) return false;
  const auto* data = entity->FindComponent<ComAdditionalData>();
  return data != nullptr && PieceRules::IsTrue(data->GetText(PieceRules::kIsBomb));
}

std::vector<std::string> ExplosionScope::FormNames(const Entity* entity) {
  if (!IsBomb(entity)) return {};
  const auto* forms = entity->FindComponent<ComForms>();
  return forms != nullptr ? forms->formNames : std::vector<std::string>{};
}

ExplosionResult ExplosionScope::ComputeOnBoard(const engine::Vec2& start) {
  return Compute(ExplosionGrid::FromBoard(), start);
}

ExplosionResult ExplosionScope::Compute(const ExplosionGrid& grid, const engine::Vec2& start) {
  ExplosionResult r;
  const int w = grid.width, h = grid.height;
  const int sx = static_cast<int>(start.x), sy = static_cast<int>(start.y);
  // The sign is tested on the floats because the cast turns -0.5 into 0, a valid column.
  if (start.x < 0.f || start.y < 0.f || grid.BombAt(sx, sy) < 0) return r;
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  auto index = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
  std::vector<char> visited(area, 0), processed(area, 0);
  std::vector<int> nodeOf(area, -1);  // the first node mapped for a cell stays
  std::vector<int> pending;
  std::vector<engine::Vec2> cells;
  std::vector<int> created;
  TreeGeneration trees(w, h);

  int cx = sx, cy = sy;
  // The start cell is in its own form and would be popped and processed a
  // second time, growing a copy of its tree under itself: duplicate effects
  // and hits. Each cell is processed once.
  processed[index(cx, cy)] = 1;
  // Each pass handles one cell. Pending is a stack, so the cell reached last comes next; a cell
  // without a bomb adds nothing. The loop ends when no unprocessed cell is left.
  while (true) {
    cells.clear();
    const int f = grid.BombAt(cx, cy);
    if (f >= 0) {
      for (const engine::Vec2& o : grid.forms[static_cast<size_t>(f)]) {
        const int x = cx + static_cast<int>(o.x), y = cy + static_cast<int>(o.y);
        if (grid.IsInside(x, y)) cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
      }
    }
    for (const engine::Vec2& c : cells) {
      const size_t i = index(static_cast<int>(c.x), static_cast<int>(c.y));
      if (visited[i]) continue;
      visited[i] = 1;
      pending.push_back(static_cast<int>(i));
      r.reach.push_back(c);
    }
    if (!cells.empty()) {
      const engine::Vec2 root(static_cast<float>(cx), static_cast<float>(cy));
      const int t = trees.Generate(root, cells, r.nodes, &created);
      // Read before the new nodes are mapped below, since afterwards this cell would always have a
      // node. No node here means the start bomb, or a bomb cut off from the one that reached it;
      // its tree becomes a separate root.
      const int k = nodeOf[index(cx, cy)];
      if (k >= 0) {
        // Graft: the new tree's children go under the node where this bomb
        // already stands, last child first.
        std::vector<int> children = r.Children(t);
        // Children 5, 6, 7 grafted under a node that already has child 2 give the order 2, 7, 6,
        // 5.
        for (auto it = children.rbegin(); it != children.rend(); ++it) AppendChild(r.nodes, k, *it);
        r.nodes[static_cast<size_t>(t)].firstChild = r.nodes[static_cast<size_t>(t)].lastChild = -1;
      } else {
        r.roots.push_back(t);
      }
      for (int n : created) {
        const engine::Vec2& c = r.nodes[static_cast<size_t>(n)].cell;
        int& slot = nodeOf[index(static_cast<int>(c.x), static_cast<int>(c.y))];
        if (slot < 0) slot = n;
      }
    }
    int next = -1;
    while (!pending.empty()) {
      const int i = pending.back();
      pending.pop_back();
      if (processed[static_cast<size_t>(i)]) continue;
      next = i;
      break;
    }
    if (next < 0) break;
    processed[static_cast<size_t>(next)] = 1;
    cx = next % w;
    cy = next / w;
  }

  // Only the first tree explodes; each cell at the first level reaching it.
  if (r.roots.empty()) return r;
  std::vector<char> exploded(area, 0);
  // Walks one depth at a time. If the start (4,14) reaches (5,14) and a bomb there reaches (6,14),
  // the levels are (4,14), then (5,14), then (6,14).
  std::vector<int> level{r.roots.front()}, nextLevel;
  while (!level.empty()) {
    std::vector<engine::Vec2> hit;
    nextLevel.clear();
    for (int n : level) {
      const ExplosionTreeNode& node = r.nodes[static_cast<size_t>(n)];
      const size_t i = index(static_cast<int>(node.cell.x), static_cast<int>(node.cell.y));
      // A trimmed cell still passes its children on: a node in row 11 is not hit, but its child in
      // row 12 is, one level later.
      if (RowExplodes(node.cell.y) && !exploded[i]) {
        exploded[i] = 1;
        hit.push_back(node.cell);
      }
      for (int c = node.firstChild; c >= 0; c = r.nodes[static_cast<size_t>(c)].nextSibling) nextLevel.push_back(c);
    }
    r.levels.push_back(std::move(hit));
    std::swap(level, nextLevel);
  }
  while (!r.levels.empty() && r.levels.back().empty()) r.levels.pop_back();
  for (const auto& l : r.levels) r.cells.insert(r.cells.end(), l.begin(), l.end());
  return r;
}

TreeGeneration::TreeGeneration(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      inCells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0),
      seen_(inCells_.size(), 0) {}

int TreeGeneration::Generate(const engine::Vec2& root, const std::vector<engine::Vec2>& cells,
                             std::vector<ExplosionTreeNode>& store, std::vector<int>* created) {
  if (created != nullptr) created->clear();
  // A new stamp empties both grids at once, without clearing them for each tree. Stamps start at
  // 1, as 0 marks an untouched cell.
  ++stamp_;
  auto inside = [this](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_; };
  auto index = [this](int x, int y) { return static_cast<size_t>(y * width_ + x); };
  for (const engine::Vec2& c : cells) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    if (c.x >= 0.f && c.y >= 0.f && inside(x, y)) inCells_[index(x, y)] = stamp_;
  }
  const int rootIndex = static_cast<int>(store.size());
  ExplosionTreeNode top;
  top.cell = root;
  store.push_back(top);
  if (created != nullptr) created->push_back(rootIndex);
  const int rx = static_cast<int>(root.x), ry = static_cast<int>(root.y);
  // Marks the root as seen, so a set that contains the root's own cell does not give it a second
  // node.
  if (root.x >= 0.f && root.y >= 0.f && inside(rx, ry)) seen_[index(rx, ry)] = stamp_;
  queue_.assign(1, rootIndex);
  // The queue and the store both grow inside this loop, so nodes are held by index and the
  // coordinates are copied; a reference could dangle after push_back.
  for (size_t head = 0; head < queue_.size(); ++head) {
    const int n = queue_[head];
    const int x = static_cast<int>(store[static_cast<size_t>(n)].cell.x);
    const int y = static_cast<int>(store[static_cast<size_t>(n)].cell.y);
    for (int d = 0; d < 8; ++d) {
      const int nx = x + kDx[d], ny = y + kDy[d];
      if (!inside(nx, ny)) continue;
      const size_t i = index(nx, ny);
      if (inCells_[i] != stamp_ || seen_[i] == stamp_) continue;
      seen_[i] = stamp_;
      const int child = static_cast<int>(store.size());
      ExplosionTreeNode node;
      node.cell = engine::Vec2(static_cast<float>(nx), static_cast<float>(ny));
      store.push_back(node);
      AppendChild(store, n, child);
      if (created != nullptr) created->push_back(child);
      queue_.push_back(child);
    }
  }
  return rootIndex;
}
