#include "board/BoardModel.h"

#include <utility>

void BoardModel::Reset(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  types_.assign(n, kNone);
  occupants_.assign(n, -1);
  borders_.assign(static_cast<size_t>(BorderRows()) * static_cast<size_t>(BorderColumns()), -1);
  borderCount_ = 0;
  pieces_.clear();
  ids_.clear();
  acceptSets_.clear();
  colors_.clear();
  forms_.clear();
}




void BoardModel::SetBorder(long row, long column, int piece) {
  if (row < 0 || column < 0 || row >= BorderRows() || column >= BorderColumns()) return;
  int& slot = borders_[static_cast<size_t>(row * BorderColumns() + column)];
  borderCount_ += (piece >= 0 ? 1 : 0) - (slot >= 0 ? 1 : 0);
  slot = piece;
}

std::vector<int> BoardModel::CellsOfType(int type) const {
  std::vector<int> out;
  for (size_t i = 0; i < types_.size(); ++i) {
    if (types_[i] == type) out.push_back(static_cast<int>(i));
  }
  return out;
}


int BoardModel::FindId(const std::string& id) const {
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

int BoardModel::IdOf(const std::string& id) {
  int known = FindId(id);
  if (known >= 0) return known;
  if (ids_.empty()) ids_.reserve(kFewEntries);
  ids_.push_back(id);
  return static_cast<int>(ids_.size()) - 1;
}

int BoardModel::AddAcceptSet(const std::vector<int>& ids) {
  // The set is made in storage kept by the thread: most sets asked for are
  // already known, and those need no allocation.
  thread_local std::vector<char> set;
  set.clear();
  for (int id : ids) {
    if (id < 0) continue;
    if (set.size() <= static_cast<size_t>(id)) set.resize(static_cast<size_t>(id) + 1, 0);
    set[static_cast<size_t>(id)] = 1;
  }
  // Equal sets share one entry, so the search's memo sees one kind.
  for (size_t i = 0; i < acceptSets_.size(); ++i) {
    if (acceptSets_[i] == set) return static_cast<int>(i);
  }
  if (acceptSets_.empty()) acceptSets_.reserve(kFewEntries);
  acceptSets_.push_back(set);
  return static_cast<int>(acceptSets_.size()) - 1;
}


int BoardModel::ColorOf(const std::string& color) {
  // Colours are few short words that mostly differ in their first letter.
  const size_t n = color.size();
  for (size_t i = 0; i < colors_.size(); ++i) {
    const std::string& known = colors_[i];
    if (known.size() != n || (n != 0 && known[0] != color[0])) continue;
    // A few letters: compared here rather than through a library call.
    size_t k = 1;
    while (k < n && known[k] == color[k]) ++k;
    if (k >= n) return static_cast<int>(i);
  }
  if (colors_.empty()) colors_.reserve(kFewEntries);
  colors_.push_back(color);
  return static_cast<int>(colors_.size()) - 1;
}

int BoardModel::AddForm(std::vector<engine::Vec2> offsets) {
  forms_.push_back(std::move(offsets));
  return static_cast<int>(forms_.size()) - 1;
}


