#include "board/BoardModelLive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "board/ExplosionScope.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/PieceRules.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComConnect.h"
#include "entity/ComContainable.h"
#include "entity/ComEliminationProperty.h"
#include "entity/ComFall.h"
#include "entity/ComForms.h"
#include "entity/ComImpact.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/MapData.h"

namespace {
const std::string kIsBombKey = PieceRules::kIsBomb;
constexpr char kColorText[] = "Color";
constexpr char kIsBombText[] = "IsBomb";
static_assert(std::string_view(kColorText) == PieceRules::kColor && std::string_view(kIsBombText) == PieceRules::kIsBomb,
              "the keys read in one walk are the piece rules' keys");

// A text of the piece's additional data, compared in place (no copy).
bool TextIs(const Entity* e, const std::string& key, const char* value) {
  const auto* data = e->FindComponent<ComAdditionalData>();
  if (data == nullptr) return false;
  auto it = data->texts.find(key);
  return it != data->texts.end() && it->second == value;
}

// Entity -> piece index, open addressing over the pointers (a board has a
// few hundred pieces at most; the table doubles when half full). The table
// outlives its builds: a slot counts only when stamped with the current
// build's number, so a new build starts with no clearing and no allocation.
class PieceIndex {
 public:
  void Start(uint32_t build) {
    build_ = build;
    count_ = 0;
  }
  void Reserve(size_t count) {
    size_t n = 64;
    while (n < 2 * count) n *= 2;
    if (n > slots_.size()) Rehash(n);
  }
  int Find(const Entity* e) const {
    if (count_ == 0) return -1;
    for (size_t i = Hash(e);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.build != build_) return -1;
      if (s.entity == e) return s.index;
    }
  }
  // The same, also giving the free slot where a missing entity would go
  // (kNoSlot when the table has none yet), for AddAt.
  static constexpr size_t kNoSlot = ~size_t{0};
  int Find(const Entity* e, size_t& free) const {
    free = kNoSlot;
    if (slots_.empty()) return -1;
    for (size_t i = Hash(e);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.build != build_) {
        free = i;
        return -1;
      }
      if (s.entity == e) return s.index;
    }
  }
  // Adds an entity Find(e, free) just missed, with nothing added since.
  void AddAt(const Entity* e, int index, size_t free) {
    if (free == kNoSlot || 2 * (count_ + 1) > slots_.size()) return Add(e, index);
    ++count_;
    slots_[free] = {e, index, build_};
  }
  void Add(const Entity* e, int index) {
    if (2 * (count_ + 1) > slots_.size()) Rehash(slots_.empty() ? 64 : 2 * slots_.size());
    size_t i = Hash(e);
    while (slots_[i].build == build_ && slots_[i].entity != e) i = (i + 1) & (slots_.size() - 1);
    if (slots_[i].build != build_) ++count_;
    slots_[i] = {e, index, build_};
  }

 private:
  struct Slot {
    const Entity* entity;
    int index;
    uint32_t build;
  };
  size_t Hash(const Entity* e) const {
    auto v = reinterpret_cast<uintptr_t>(e);
    return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ULL) & (slots_.size() - 1);
  }
  void Rehash(size_t n) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(n, Slot{nullptr, -1, 0});
    count_ = 0;
    for (const Slot& s : old) {
      if (s.build == build_) Add(s.entity, s.index);
    }
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
  uint32_t build_ = 1;
};

// A small number -> int memo forgotten by each build in O(1): an entry
// counts only when stamped with the current build's number.
class BuildMemo {
 public:
  void Start(uint32_t build) { build_ = build; }
  bool Find(size_t k, int& out) const {
    if (k >= slots_.size() || slots_[k].first != build_) return false;
    out = slots_[k].second;
    return true;
  }
  void Set(size_t k, int value) {
    if (slots_.size() <= k) slots_.resize(k + 1, {0u, -1});
    slots_[k] = {build_, value};
  }

 private:
  std::vector<std::pair<uint32_t, int>> slots_;
  uint32_t build_ = 1;
};

// What a build knows of one config id (by the entities' process-wide key
// for it), stamped with the build's number: the board's number for the id
// and the answers that depend on the id alone (-1: not asked yet).
struct ConfigFacts {
  uint32_t build = 0;
  int id = -1;
  int8_t ordinary = -1;
  int8_t coloured = -1;
  int8_t falling = -1;
};

// What a build keeps only for itself, kept by the thread between builds so
// that a build of two cells does not pay for allocating it every time.
struct BuildScratch {
  uint32_t build = 0;
  PieceIndex known;
  BuildMemo idOfOurs, setOfKey;
  std::vector<ConfigFacts> facts;
  std::vector<int> ids;
  bool busy = false;
  // Every stamp from the build before counts as stale; after the numbers
  // wrap, the old stamps are wiped once.
  void Start() {
    if (++build == 0) {
      const bool inUse = busy;
      *this = BuildScratch();
      busy = inUse;
      build = 1;
    }
    known.Start(build);
    for (BuildMemo* m : {&idOfOurs, &setOfKey}) m->Start(build);
    ids.clear();
  }
};

// The thread's scratch while no build of it is running; a build started
// inside another one (never done today) gets scratch of its own.
class ScratchLease {
 public:
  ScratchLease() {
    thread_local BuildScratch shared;
    if (shared.busy) {
      own_ = std::make_unique<BuildScratch>();
      scratch_ = own_.get();
    } else {
      scratch_ = &shared;
      scratch_->busy = true;
    }
    scratch_->Start();
  }
  ~ScratchLease() {
    if (!own_) scratch_->busy = false;
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  BuildScratch& operator*() const { return *scratch_; }

 private:
  BuildScratch* scratch_ = nullptr;
  std::unique_ptr<BuildScratch> own_;
};

// Config ids as small numbers for the whole process (the tables' few
// dozen, never forgotten), so a build numbers the ids of an entity or of an
// accept list it met in an earlier build without hashing their texts.
class IdKeys {
 public:
  static IdKeys& Get() {
    thread_local IdKeys keys;
    return keys;
  }
  const std::string& Text(int ours) const { return *texts_[static_cast<size_t>(ours)]; }
  // The number of an entity's id, by the entity's own key for it.
  int OfConfigKey(int configKey, const std::string& id) {
    const size_t k = static_cast<size_t>(configKey);
    if (k < ofConfigKey_.size() && ofConfigKey_[k] >= 0) return ofConfigKey_[k];
    const int ours = Of(id);
    if (ofConfigKey_.size() <= k) ofConfigKey_.resize(k + 1, -1);
    ofConfigKey_[k] = ours;
    return ours;
  }
  // The numbers of a connect rule's ids, in the rule's order (equal keys
  // are equal lists in the same order).
  const std::vector<int>& OfList(const ComConnect& connect) {
    const size_t k = static_cast<size_t>(connect.IdsKey());
    if (ofList_.size() <= k) ofList_.resize(k + 1);
    auto& [known, list] = ofList_[k];
    if (!known) {
      for (const auto& [accepted, text] : connect.ConnectableIds()) list.push_back(Of(accepted));
      known = true;
    }
    return list;
  }

 private:
  int Of(const std::string& id) {
    auto [it, added] = byText_.emplace(id, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(&it->first);
    return it->second;
  }
  std::unordered_map<std::string, int> byText_;
  std::vector<const std::string*> texts_;  // map keys stay where they are
  std::vector<int> ofConfigKey_;
  std::vector<std::pair<bool, std::vector<int>>> ofList_;
};

struct Builder {
  Builder(BoardModel& b, BoardEntities& s, BoardModelLive::Depth d, const std::unordered_set<std::string>* o,
          BuildScratch& m)
      : board(b), side(s), depth(d), ordinary(o), known(m.known), scratch(m.ids), memo(m) {}

  BoardModel& board;
  BoardEntities& side;
  bool keepSide = true;  // nobody reads the side table of a build without one
  bool freshBoard = false;  // the board started empty and only this builder adds ids to it
  BoardModelLive::Depth depth = BoardModelLive::kFull;
  const std::unordered_set<std::string>* ordinary = nullptr;
  PieceIndex& known;
  std::vector<int>& scratch;
  BuildScratch& memo;

  // The board's number of an id by its process-wide number: the board's
  // table is asked only the first time the build meets the id.
  int IdOfOurs(int ours) {
    const size_t k = static_cast<size_t>(ours);
    int n;
    if (memo.idOfOurs.Find(k, n)) return n;
    // On a board this build made alone, an id met for the first time is
    // not in its table yet (equal texts have equal numbers).
    const std::string& text = IdKeys::Get().Text(ours);
    n = freshBoard ? board.AddNewId(text) : board.IdOf(text);
    memo.idOfOurs.Set(k, n);
    return n;
  }

  // What this build knows of an entity's config id: one lookup by the
  // entity's process-wide key answers every question about the id.
  ConfigFacts& Facts(const Entity* e) {
    const size_t k = static_cast<size_t>(e->ConfigKey());
    if (k >= memo.facts.size()) memo.facts.resize(k + 1);
    ConfigFacts& f = memo.facts[k];
    if (f.build != memo.build) f = ConfigFacts{memo.build, -1, -1, -1, -1};
    return f;
  }

  // The board's number of an entity's id: the text is hashed only the
  // first time the build meets that id.
  int IdOf(ConfigFacts& f, const Entity* e, const std::string& id) {
    if (f.id < 0) f.id = IdOfOurs(IdKeys::Get().OfConfigKey(e->ConfigKey(), id));
    return f.id;
  }

  // `free` is the index's slot for `e` from the miss just before (or kNoSlot).
  inline __attribute__((always_inline)) int Remember(Entity* e, const BoardPiece& p, bool identify,
                                                     size_t free = PieceIndex::kNoSlot) {
    const int index = board.AddPiece(p);
    if (identify) known.AddAt(e, index, free);
    if (!keepSide) return index;
    if (side.entities.size() == static_cast<size_t>(index)) {
      side.entities.push_back(e);
    } else {
      if (side.entities.size() < static_cast<size_t>(index)) side.entities.resize(static_cast<size_t>(index) + 1, nullptr);
      side.entities[static_cast<size_t>(index)] = e;
    }
    return index;
  }

  // Whether an id is one of the ordinary pieces, asked once per id.
  bool Ordinary(ConfigFacts& f, const std::string& text) const {
    if (f.ordinary < 0) f.ordinary = ordinary != nullptr && ordinary->count(text) != 0 ? 1 : 0;
    return f.ordinary != 0;
  }

  // Whether an id is one of the coloured pieces, asked once per id.
  static bool Coloured(ConfigFacts& f, const std::string& text) {
    if (f.coloured < 0) f.coloured = PieceRules::IsColouredPieceId(text) ? 1 : 0;
    return f.coloured != 0;
  }

  // Whether a piece is the "Falling" one, asked once per id.
  static bool Falling(ConfigFacts& f, const std::string& id) {
    if (f.falling < 0) f.falling = id == PieceRules::kFalling ? 1 : 0;
    return f.falling != 0;
  }

  // A piece's "Color" and "IsBomb" texts, found in one walk over its few
  // texts instead of one lookup each (the bag is read as it stands now).
  void ReadTexts(const ComAdditionalData& data, BoardPiece& p) {
    const std::string* color = nullptr;
    const std::string* bomb = nullptr;
    for (const auto& [key, value] : data.texts) {
      if (IsKey(key, kColorText)) {
        color = &value;
      } else if (IsKey(key, kIsBombText)) {
        bomb = &value;
      }
    }
    p.bomb = bomb != nullptr && PieceRules::IsTrue(*bomb);
    if (color != nullptr && !color->empty()) p.color = board.ColorOf(*color);
  }
  // Against a literal, so the compare is a few inline loads.
  template <size_t N>
  static bool IsKey(const std::string& key, const char (&wanted)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), wanted, N - 1) == 0;
  }

  int Add(Entity* e) {
    if (e == nullptr) return -1;
    BoardPiece p;
    const std::string& id = e->GetConfigId();
    // The fall asks about cells, not about pieces: no ids, and a piece
    // standing in two cells counts twice.
    if (depth == BoardModelLive::kCellsOnly) {
      auto* fall = e->FindComponent<ComFall>();
      p.fallEnabled = fall != nullptr && fall->fallEnabled;
      p.slidesFreely = Falling(Facts(e), id);
      return Remember(e, p, false);
    }
    size_t free = PieceIndex::kNoSlot;
    const int found = known.Find(e, free);
    if (found >= 0) return found;
    // (Facts stay put until the piece is stored: only then may a held or
    // boxed piece's id grow the table.)
    ConfigFacts& facts = Facts(e);
    p.id = IdOf(facts, e, id);
    p.ordinary = Ordinary(facts, id);
    if (depth == BoardModelLive::kConnectOnly || depth == BoardModelLive::kConnectAndBombs) {
      if (auto* connect = e->FindComponent<ComConnect>()) {
        p.connectFirst = connect->connectFirst;
        p.accepts = AcceptSet(*connect);
      }
      if (depth == BoardModelLive::kConnectAndBombs) {
        // The bot weighs each candidate's attack on the value: read once here
        // rather than from the entities for every candidate.
        if (auto* data = e->FindComponent<ComAdditionalData>()) ReadTexts(*data, p);
        if (auto* property = e->FindComponent<ComEliminationProperty>()) p.additionalAttack = property->additionalAttack;
        p.colored = Coloured(facts, id);
      }
      const int index = Remember(e, p, true, free);
      AddHeld(e, index);
      return index;
    }
    if (auto* connect = e->FindComponent<ComConnect>()) {
      p.connectFirst = connect->connectFirst;
      p.accepts = AcceptSet(*connect);
    }
    if (auto* data = e->FindComponent<ComAdditionalData>()) ReadTexts(*data, p);
    if (auto* life = e->FindComponent<ComLife>()) {
      p.hasLife = true;
      p.hp = life->GetHp();
      p.hurtByImpact = life->hurtByImpact;
      p.hurtByExplosion = life->hurtByExplosion;
    }
    if (auto* impact = e->FindComponent<ComImpact>()) p.canDie = impact->GetCanDie();
    auto* fall = e->FindComponent<ComFall>();
    p.fallEnabled = fall != nullptr && fall->fallEnabled;
    p.slidesFreely = Falling(facts, id);
    if (auto* property = e->FindComponent<ComEliminationProperty>()) p.additionalAttack = property->additionalAttack;
    p.colored = Coloured(facts, id);
    const int index = Remember(e, p, true, free);
    AddHeld(e, index);
    if (auto* box = e->FindComponent<ComContainable>()) {
      Entity* boxed = box->GetContainedEntity();
      if (boxed != nullptr && boxed != e) {
        const int b = Add(boxed);
        board.Piece(index).boxed = b;
      }
    }
    return index;
  }

  // Pieces made from one table row carry equal id lists in the same order:
  // those share a key, and the key finds their set without reading an id.
  int AcceptSet(const ComConnect& connect) {
    const size_t key = static_cast<size_t>(connect.IdsKey());
    int set;
    if (memo.setOfKey.Find(key, set)) return set;
    set = HashedAcceptSet(connect);
    memo.setOfKey.Set(key, set);
    return set;
  }

  // The ids are numbered in the list's order (the board's numbering
  // follows first appearance); the board itself shares equal sets.
  int HashedAcceptSet(const ComConnect& connect) {
    scratch.clear();
    for (int ours : IdKeys::Get().OfList(connect)) scratch.push_back(IdOfOurs(ours));
    return board.AddAcceptSet(scratch);
  }

  // What a locker holds is a piece of its own, standing nowhere; the locker
  // connects through it.
  // (Inline: nearly every piece has an empty locker.)
  inline __attribute__((always_inline)) void AddHeld(Entity* e, int index) {
    auto* locker = e->FindComponent<ComLockable>();
    if (locker == nullptr) return;
    Entity* held = locker->GetContainedEntity();
    if (held == nullptr || held == e) return;
    AddHeldPiece(held, index);
  }
  void AddHeldPiece(Entity* held, int index) {
    const int h = Add(held);
    board.Piece(index).held = h;
  }
};
// The union of a list of forms as the catalogue gives it, kept by the thread
// for as long as the catalogue stays as it was (it is loaded once, and every
// load or clear gives it a new revision): a build asks for the same few
// lists of names every time.
class FormUnions {
 public:
  static FormUnions& Get() {
    thread_local FormUnions unions;
    return unions;
  }
  const std::vector<engine::Vec2>& Of(const TileForm& catalogue, const std::vector<std::string>& names) {
    if (&catalogue != catalogue_ || catalogue.Revision() != revision_) {
      byNames_.clear();
      catalogue_ = &catalogue;
      revision_ = catalogue.Revision();
    }
    // Each name with its length in front, so no two lists share a key.
    key_.clear();
    for (const std::string& name : names) {
      key_ += std::to_string(name.size());
      key_ += ':';
      key_ += name;
    }
    auto it = byNames_.find(key_);
    if (it == byNames_.end()) it = byNames_.emplace(key_, catalogue.GetForm(names, engine::Vec2(0.f, 0.f))).first;
    return it->second;
  }

 private:
  std::string key_;
  const TileForm* catalogue_ = nullptr;
  uint64_t revision_ = 0;
  std::unordered_map<std::string, std::vector<engine::Vec2>> byNames_;
};

// Bombs naming the same forms share one reach: the catalogue's union of the
// forms is worked out once per board. `add` stores a reach and returns its
// index (the value's or the explosion grid's).
class Reaches {
 public:
  template <class Add>
  int Of(const Entity* bomb, const TileForm& catalogue, Add add) {
    const auto* forms = bomb->FindComponent<ComForms>();
    if (forms == nullptr || forms->formNames.empty()) return -1;
    key_.clear();
    for (const std::string& name : forms->formNames) {
      key_ += name;
      key_ += '\n';
    }
    auto it = byNames_.find(key_);
    if (it == byNames_.end()) {
      it = byNames_.emplace(key_, add(FormUnions::Get().Of(catalogue, forms->formNames))).first;
    }
    return it->second;
  }

 private:
  std::unordered_map<std::string, int> byNames_;
  std::string key_;
};
}  // namespace

BoardModel BoardModelLive::Build(const MapData& map, const TileForm& catalogue, BoardEntities* sideTable, Depth depth,
                                 const std::vector<engine::Vec2>* only) {
  BoardModel board;
  BoardEntities scratch;
  BoardEntities& side = sideTable != nullptr ? *sideTable : scratch;
  side.entities.clear();
  const int w = map.GetWidth(), h = map.GetHeight();
  board.Reset(w, h);
  ScratchLease scratchStorage;
  Builder b(board, side, depth, &Singleton<CfgGeneral>::GetInstance()->EliminationIds, *scratchStorage);
  b.keepSide = sideTable != nullptr;
  b.freshBoard = true;
  if (only != nullptr) {
    // A question about a few cells: only they and the border slots around
    // them are read (bombs' reaches are not).
    for (const engine::Vec2& c : *only) {
      if (!board.IsInside(c)) continue;
      const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
      const MapCell& cell = map.cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
      board.SetType(x, y, cell.type);
      if (cell.occupant != nullptr && board.OccupantAt(x, y) < 0) board.SetOccupant(x, y, b.Add(cell.occupant));
      for (long r = 2L * y; r <= 2L * y + 2; ++r) {
        if (r >= static_cast<long>(map.borders.size())) break;
        const auto& row = map.borders[static_cast<size_t>(r)];
        for (long col = 2L * x; col <= 2L * x + 2 && col < static_cast<long>(row.size()); ++col) {
          Entity* border = row[static_cast<size_t>(col)];
          if (border != nullptr && board.BorderAt(r, col) < 0) board.SetBorder(r, col, b.Add(border));
        }
      }
    }
    return board;
  }
  // The fall's board names no piece twice, so it needs no index of them.
  if (depth != kCellsOnly) b.known.Reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (b.keepSide) side.entities.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  board.ReservePieces(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Bombs' reaches in reading order of first appearance, one per distinct
  // list of form names.
  Reaches reaches;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const MapCell& cell = map.cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
      board.SetType(x, y, cell.type);
      if (cell.occupant == nullptr) continue;
      const int piece = b.Add(cell.occupant);
      board.SetOccupant(x, y, piece);
      if (!board.Piece(piece).bomb) continue;
      const int form = reaches.Of(cell.occupant, catalogue, [&board](auto offsets) { return board.AddForm(std::move(offsets)); });
      if (form >= 0) board.Piece(piece).form = form;
    }
  }
  // Most slots are empty: the row is scanned without asking the board.
  const long rows = std::min(static_cast<long>(map.borders.size()), static_cast<long>(board.BorderRows()));
  const long boardColumns = board.BorderColumns();
  for (long r = 0; r < rows; ++r) {
    const auto& row = map.borders[static_cast<size_t>(r)];
    Entity* const* slots = row.data();
    const long columns = std::min(static_cast<long>(row.size()), boardColumns);
    if (!MapData::AnySet(slots, static_cast<size_t>(columns))) continue;
    for (long c = 0; c < columns; ++c) {
      if (slots[c] != nullptr) board.SetBorder(r, c, b.Add(slots[c]));
    }
  }
  return board;
}

BoardModel BoardModelLive::Current(BoardEntities* side, Depth depth) {
  return Build(*MapData::GetInstance(), *TileForm::GetInstance(), side, depth);
}

int BoardModelLive::AddEntity(BoardModel& board, Entity* entity, BoardEntities& side) {
  ScratchLease scratchStorage;
  Builder b(board, side, kFull, &Singleton<CfgGeneral>::GetInstance()->EliminationIds, *scratchStorage);
  for (size_t i = 0; i < side.entities.size(); ++i) {
    if (side.entities[i] != nullptr) b.known.Add(side.entities[i], static_cast<int>(i));
  }
  return b.Add(entity);
}

int BoardModelLive::MinimumLength() {
  int limit = Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum;
  return limit < 1 ? 1 : limit;
}

ExplosionGrid BoardModelLive::Bombs(const MapData& map, const TileForm& catalogue) {
  // The explosion's view of the board, read straight from the grid: it is
  // asked for on every step of a drag, so it skips the value's other fields.
  ExplosionGrid grid;
  grid.Reset(map.GetWidth(), map.GetHeight());
  Reaches reaches;
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const Entity* occupant = map.cells[static_cast<size_t>(y)][static_cast<size_t>(x)].occupant;
      if (occupant == nullptr || !TextIs(occupant, kIsBombKey, PieceRules::kTrue)) continue;
      const int form = reaches.Of(occupant, catalogue, [&grid](auto offsets) { return grid.AddForm(std::move(offsets)); });
      if (form >= 0) grid.SetBomb(x, y, form);
    }
  }
  return grid;
}

ExplosionResult BoardModelLive::ExplosionAt(const engine::Vec2& cell) {
  // Only a bomb at the start explodes: a cell without one needs no picture
  // of the board's bombs (asked each time a finger moves to a cell).
  MapData& map = *MapData::GetInstance();
  const int sx = static_cast<int>(cell.x), sy = static_cast<int>(cell.y);
  if (cell.x < 0.f || cell.y < 0.f || sx >= map.GetWidth() || sy >= map.GetHeight()) return ExplosionResult();
  const Entity* occupant = map.cells[static_cast<size_t>(sy)][static_cast<size_t>(sx)].occupant;
  if (!ExplosionScope::IsBomb(occupant)) return ExplosionResult();
  const auto* forms = occupant->FindComponent<ComForms>();
  if (forms == nullptr || forms->formNames.empty()) return ExplosionResult();
  return ExplosionScope::Compute(Bombs(map, *TileForm::GetInstance()), cell);
}
