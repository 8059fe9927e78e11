/*
 * Runs a level's lesson as a chain of phases: Idle until the target prompt finishes, then for each
 * step Talking, then AwaitingConnection or FreePlay, then RoundRunning, and Ended after the last
 * step or once the level is decided. Custom events and the narration's finish callback push it
 * along, and the handlers drop what arrives in a phase they do not expect. While the connection
 * layer's own listener is off, the guide takes the touches and passes on those that begin in
 * allowed cells. The connection minimum is a setting shared by the whole process, so each change
 * must be paired with a restore, also when the level is left midway.
 */
#include "guide/LyrGameGuide.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "board/GameState.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/TableDialogue.h"
#include "data/TableGameplayGuide.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Timeline.h"
#include "engine/Touch.h"
#include "entity/Entity.h"
#include "gameplay/CtrlUserConnectHighlight.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/SceneGameplay.h"

namespace {
// The connection minimum as configured, while some guide has changed it. A
// level restarted mid-guide builds its new guide before the old one has
// left: the new one must save the configured value, not the old step's.
int& ConfiguredLimit() {
  // -1 means that no guide has changed the minimum, so the current setting is the configured one.
  static int limit = -1;
  return limit;
}

int& FinishedCount() {
  static int count = 0;
  return count;
}

int CurrentLimit() { return Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum; }

// Reads "x,y|x,y" in text order. A piece with no comma, or with stray characters after either
// number, is dropped and the rest are kept: "4,12|5|6,12" gives (4, 12) and (6, 12). Empty text
// gives no cells, which ShowConnect treats as a step that only talks.
std::vector<engine::Vec2> ParseCells(const std::string& text) {
  std::vector<engine::Vec2> cells;
  size_t start = 0;
  // After a trailing bar start equals the size; substr then yields an empty piece, which has no
  // comma and is dropped.
  while (start <= text.size() && !text.empty()) {
    size_t bar = text.find('|', start);
    std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    size_t comma = piece.find(',');
    if (comma != std::string::npos) {
      char* end = nullptr;
      const long x = std::strtol(piece.c_str(), &end, 10);
      const bool xOk = end == piece.c_str() + comma;
      const char* ys = piece.c_str() + comma + 1;
      const long y = std::strtol(ys, &end, 10);
      // The end != ys test rejects an empty y such as "4,", and the '\0' test rejects a tail such
      // as "4,12b".
      if (xOk && end != ys && *end == '\0') cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return cells;
}
}  // namespace

// --- the running level ---------------------------------------------------------

void LyrGameGuide::Board::SetConnectionTouchEnabled(bool enabled) {
  if (auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance()) touch->SetTouchEnabled(enabled);
}

bool LyrGameGuide::Board::IsConnectionTouchEnabled() const {
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  return touch != nullptr && touch->GetEventListenerTouch() != nullptr && touch->GetEventListenerTouch()->isEnabled();
}

// Calls the layer's handler directly, so it works while that layer's own listener is disabled,
// which is the state the guide forwards in.
void LyrGameGuide::Board::ForwardBegan(engine::Touch* t, engine::Event* e) {
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  if (touch != nullptr && touch->GetEventListenerTouch()->onTouchBegan) touch->GetEventListenerTouch()->onTouchBegan(t, e);
}

void LyrGameGuide::Board::ForwardMoved(engine::Touch* t, engine::Event* e) {
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  if (touch != nullptr && touch->GetEventListenerTouch()->onTouchMoved) touch->GetEventListenerTouch()->onTouchMoved(t, e);
}

void LyrGameGuide::Board::ForwardEnded(engine::Touch* t, engine::Event* e, bool cancelled) {
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  if (touch == nullptr) return;
  engine::EventListenerTouchOneByOne* l = touch->GetEventListenerTouch();
  if (cancelled && l->onTouchCancelled) l->onTouchCancelled(t, e);
  else if (!cancelled && l->onTouchEnded) l->onTouchEnded(t, e);
}

bool LyrGameGuide::Board::GetCoord(const engine::Vec2& world, engine::Vec2& cell) const {
  return MapInfoHelper::GetCoord(world, cell);
}

engine::Vec2 LyrGameGuide::Board::WorldOf(const engine::Vec2& cell) const {
  return MapInfoHelper::GetPositionInWorld(cell);
}

// The map is indexed row first: a kept cell (4, 12) is cells[12][4]. Restoring covers every piece
// whatever its kind, so nothing has to remember which ones were dimmed.
void LyrGameGuide::Board::ShowMask(const std::vector<engine::Vec2>* keep) {
  MapData* map = MapData::GetInstance();
  for (int y = 0; y < static_cast<int>(map->cells.size()); ++y) {
    for (int x = 0; x < static_cast<int>(map->cells[y].size()); ++x) {
      Entity* piece = map->cells[y][x].occupant;
      if (piece == nullptr) continue;
      if (keep == nullptr) {
        piece->runAction(engine::FadeTo::create(0.2f, 255));
        continue;
      }
      const std::string& id = piece->GetConfigId();
      if (!PieceRules::IsColouredPieceId(id)) continue;
      const engine::Vec2 here(static_cast<float>(x), static_cast<float>(y));
      // Exact float comparison is enough here, since both sides were converted from whole numbers.
      if (std::find(keep->begin(), keep->end(), here) != keep->end()) continue;
      piece->runAction(engine::FadeTo::create(0.2f, 127));
    }
  }
}

void LyrGameGuide::Board::SetHighlightEnabled(bool enabled) { CtrlUserConnectHighlight::GetInstance()->SetEnabled(enabled); }

engine::Node* LyrGameGuide::Board::GetTargetPanel() const {
  SceneGameplay* scene = InstanceGlobalAccess<SceneGameplay>::GetInstance();
  engine::Node* ui = scene != nullptr ? scene->GetUi() : nullptr;
  return ui != nullptr ? ui->findChildByNameBreadthFirst("TargetPanel") : nullptr;
}

bool LyrGameGuide::Board::LevelGoesOn() const { return GameState::GetInstance()->JudgeResult == GameState::kGoesOn; }

// --- data ------------------------------------------------------------------------

LyrGameGuide::GuideData LyrGameGuide::InitData2() {
  GuideData data;
  const TableDialogue* dialogue = TableDialogue::GetInstance();
  for (const auto& [level, rows] : TableGameplayGuide::GetInstance()->StepsByLevel()) {
    // This makes an entry even for a level without rows, which is why init tests for an empty list
    // as well as for a missing one.
    std::vector<GuideItem>& steps = data[level];
    for (const CiGameplayGuide* row : rows) {
      GuideItem item;
      item.cells = ParseCells(row->EliminatingSequence);
      for (const std::string& id : row->DialogueIds) {
        // An id the dialogue table lacks is left out; the step then talks with fewer lines.
        if (const CiDialogue* line = dialogue->Find(id)) item.dialogue.push_back({line->TextId, line->Type});
      }
      steps.push_back(std::move(item));
    }
  }
  return data;
}

bool LyrGameGuide::HasGuide(const std::string& levelId) {
  return !TableGameplayGuide::GetInstance()->StepsOfLevel(levelId).empty();
}

LyrGameGuide* LyrGameGuide::GetCurrent() { return InstanceGlobalAccess<LyrGameGuide>::GetInstance(); }

int LyrGameGuide::GetFinishedCount() { return FinishedCount(); }

// --- life --------------------------------------------------------------------------

LyrGameGuide* LyrGameGuide::create(const std::string& levelId, std::unique_ptr<Board> board) {
  auto* guide = new (std::nothrow) LyrGameGuide();
  if (guide == nullptr) return nullptr;
  if (!guide->init(levelId, std::move(board))) {
    // The constructor has already registered the guide as the current one; deleting it lets the
    // destructor undo that.
    delete guide;
    return nullptr;
  }
  // The caller gets no reference of its own: the guide lives on only if it is added to a parent or
  // retained.
  guide->autorelease();
  return guide;
}

LyrGameGuide::LyrGameGuide() { InstanceGlobalAccess<LyrGameGuide>::SetInstance(this); }

LyrGameGuide::~LyrGameGuide() {
  // The callbacks capture this, so they have to be removed before the object goes. After Finish
  // the list is already empty and the call does nothing.
  StopListeningToEvents();
  if (listener_) getEventDispatcher()->removeEventListener(listener_.get());
  InstanceGlobalAccess<LyrGameGuide>::ClearInstance(this);
}

bool LyrGameGuide::init(const std::string& levelId, std::unique_ptr<Board> board) {
  if (!Node::init()) return false;
  setName("LyrGameGuide");
  levelId_ = levelId;
  board_ = board ? std::move(board) : std::make_unique<Board>();
  dialogue_.SetFinishCallback([this] { OnClickNarration(); });
  data_ = InitData2();
  auto it = data_.find(levelId);
  // No steps: nothing is touched; the layer leaves as soon as it enters.
  if (it == data_.end() || it->second.empty()) return true;
  steps_ = it->second;
  // Stays off for the whole lesson; Finish turns it back on, or onExit if the lesson is cut short.
  board_->SetHighlightEnabled(false);

  listener_.reset(engine::EventListenerTouchOneByOne::create());
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return OnTouchBegan(t, e); };
  listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { OnTouchMoved(t, e); };
  listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { OnTouchEnded(t, e, false); };
  listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { OnTouchEnded(t, e, true); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  listener_->setEnabled(false);

  // Without the layout the lesson still runs, only with no hand: each use of gesture_ is guarded
  // by a null test.
  if (engine::Node* gesture = engine::CSLoader::createNode(kGesture)) {
    gesture_.reset(gesture);
    gesture->setVisible(false);
    addChild(gesture);
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kGesture)) {
      gestureTimeline_.reset(timeline);
      gesture->runAction(timeline);
    }
  }

  engine::EventDispatcher* events = getEventDispatcher();
  events_.push_back(events->addCustomEventListener("OnStartEliminate", [this](engine::EventCustom*) { OnStartEliminate(); }));
  events_.push_back(events->addCustomEventListener("OnRoundFinished", [this](engine::EventCustom*) { OnRoundFinished(); }));
  events_.push_back(
      events->addCustomEventListener("OnTargetPromptFinished", [this](engine::EventCustom*) { OnTargetPromptFinished(); }));

  // If the setting is 3 and an older guide has raised it to 5, ConfiguredLimit() holds 3 and that
  // is what gets saved here. A guide without steps has returned before this line and keeps -1,
  // which turns SetLimit and RestoreLimit into no-ops.
  savedLimit_ = ConfiguredLimit() >= 0 ? ConfiguredLimit() : CurrentLimit();
  return true;
}

void LyrGameGuide::onEnter() {
  Node::onEnter();
  if (steps_.empty()) {
    // Leaving from inside onEnter is not safe for the parent's walk.
    runAction(engine::RemoveSelf::create());
    return;
  }
  UiTrace::OpenOf(*this);
}

void LyrGameGuide::onExit() {
  // An interrupted guide (the level left, restarted or lost) leaves the
  // board as it found it.
  if (phase_ != Phase::Ended && !steps_.empty()) {
    RestoreLimit();
    board_->SetHighlightEnabled(true);
  }
  dialogue_.Stop();
  Node::onExit();
}

void LyrGameGuide::StopListeningToEvents() {
  engine::EventDispatcher* events = getEventDispatcher();
  for (engine::EventListenerCustom* l : events_) events->removeEventListener(l);
  events_.clear();
}

// Resetting the shared value to -1 tells the next guide that the setting can be read directly
// again. Repeated calls write the same number, so the several paths that end here need no
// coordination.
void LyrGameGuide::RestoreLimit() {
  if (savedLimit_ < 0) return;
  Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum = savedLimit_;
  ConfiguredLimit() = -1;
}

void LyrGameGuide::SetLimit(int limit) {
  if (savedLimit_ < 0) return;
  // Recorded only at the first change. With a setting of 3 and steps of 4 and then 5 cells, the
  // second call finds 3 already stored and does not replace it with 4.
  if (ConfiguredLimit() < 0) ConfiguredLimit() = savedLimit_;
  Singleton<CfgGeneral>::GetInstance()->EliminationLimitNum = limit;
}

void LyrGameGuide::SetListening(bool on) {
  if (!listener_) return;
  // A disabled listener will not report the end of the touch, and an id left behind would make
  // OnTouchBegan refuse to forward later ones.
  if (!on) forwardedTouch_ = -1;
  listener_->setEnabled(on);
}

bool LyrGameGuide::IsListening() const { return listener_ && listener_->isEnabled(); }

// --- steps -------------------------------------------------------------------------

void LyrGameGuide::OnTargetPromptFinished() {
  // Only the first prompt starts the lesson; a repeated event must not skip a step.
  if (phase_ != Phase::Idle || steps_.empty()) return;
  Next();
}

// Moves on to the next step, or ends the lesson when there is none. The index starts at -1, so the
// first call selects step 0.
void LyrGameGuide::Next() {
  ++stepIndex_;
  if (stepIndex_ == 0 && levelId_ == "2") {
    // The panel stays pointed out through the first step; the handler of the following round's end
    // calls target_.End().
    target_.SetTargetPanel(board_->GetTargetPanel());
    target_.ShowArrow();
    target_.HighlightTargetPanel();
  }
  // Has to come before steps_ is indexed: after the last step stepIndex_ equals the size.
  if (CheckEnd()) return;
  // Set before the narration is shown, because OnClickNarration ignores a finish that arrives in
  // any other phase.
  phase_ = Phase::Talking;
  // The hand already traces the step's path behind the narration, so the
  // words have something to point at.
  const std::vector<engine::Vec2>& cells = steps_[static_cast<size_t>(stepIndex_)].cells;
  if (gesture_ && !cells.empty()) {
    gesture_->setVisible(true);
    CreateActHand(cells);
  }
  dialogue_.SetItems(steps_[static_cast<size_t>(stepIndex_)].dialogue);
  dialogue_.Show2();
}

void LyrGameGuide::OnClickNarration() {
  if (phase_ != Phase::Talking) return;
  ShowConnect(steps_[static_cast<size_t>(stepIndex_)].cells);
  CheckEnd();
}

void LyrGameGuide::ShowConnect(const std::vector<engine::Vec2>& cells) {
  if (cells.empty()) {
    // A step that only talks: the player plays freely. The guide stops
    // listening, so a touch reaches the connection layer once, and the
    // last step's cells are forgotten.
    phase_ = Phase::FreePlay;
    allowed_.clear();
    SetListening(false);
    board_->SetConnectionTouchEnabled(true);
    // An earlier step may have left the minimum at its own path length; free play goes by the
    // configured one.
    RestoreLimit();
    return;
  }
  phase_ = Phase::AwaitingConnection;
  if (gesture_) gesture_->setVisible(true);
  CreateActHand(cells);
  CreateRegionCanOperate(cells);
  ShowMask(cells);
  // The minimum and the allowed cells work together: with four cells allowed and a minimum of 4,
  // the connection has to use all four.
  SetLimit(static_cast<int>(cells.size()));
  // Comes after the general setup because it replaces the allowed cells and undoes the limit just
  // set. The hand and the mask keep showing the path from the table.
  if (levelId_ == "6" && stepIndex_ == 0) {
    // Any connection inside the 3 x 3 block will do.
    std::vector<engine::Vec2> block;
    for (int x = 4; x <= 6; ++x) {
      for (int y = 12; y <= 14; ++y) block.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    CreateRegionCanOperate(block);
    RestoreLimit();
  }
  // Only the guide's forwarded touches build the connection, even if the
  // opening round has not handed the board over yet.
  board_->SetConnectionTouchEnabled(false);
  SetListening(true);
}

// Loops a press, a slide and a release along the path. A path of four cells takes 1 + 3 * 0.3 + 1
// = 2.9 seconds per turn. Next and ShowConnect both call it for the same step, so the old loop is
// stopped by its tag first; otherwise two loops would move the hand at once.
void LyrGameGuide::CreateActHand(const std::vector<engine::Vec2>& cells) {
  if (!gesture_ || cells.empty()) return;
  gesture_->stopActionByTag(kHandTag);
  std::vector<engine::Vec2> points;
  // The hand is a child of the guide, so the cells' world positions are brought into the guide's
  // own space.
  for (const engine::Vec2& c : cells) points.push_back(convertToNodeSpace(board_->WorldOf(c)));
  gesture_->setPosition(points.front());
  // The copy held by the callbacks keeps the timeline alive as long as the actions that play it.
  engine::RefPtr<engine::ActionTimeline> timeline = gestureTimeline_;
  auto play = [timeline](const char* clip) {
    return engine::CallFunc::create([timeline, clip] {
      if (timeline) timeline->play(clip, false);
    });
  };
  std::vector<engine::FiniteTimeAction*> steps;
  // Brings the hand back to the first cell at the start of each repeat; the setPosition above
  // serves only the first.
  steps.push_back(engine::MoveTo::create(0.f, points.front()));
  steps.push_back(play("TouchDown"));
  steps.push_back(engine::DelayTime::create(1.f));
  steps.push_back(play("Slide"));
  for (size_t i = 1; i < points.size(); ++i) steps.push_back(engine::MoveTo::create(0.3f, points[i]));
  steps.push_back(play("TouchUp"));
  steps.push_back(engine::DelayTime::create(1.f));
  engine::Action* loop = engine::RepeatForever::create(engine::Sequence::create(steps));
  loop->setTag(kHandTag);
  gesture_->runAction(loop);
}

void LyrGameGuide::CreateRegionCanOperate(const std::vector<engine::Vec2>& cells) {
  allowed_.clear();
  // Cell (4, 12) is stored as 4 * 65536 + 12 = 262156, the same key CanTouch computes from a
  // touch.
  for (const engine::Vec2& c : cells) allowed_.insert(CellKey(static_cast<int>(c.x), static_cast<int>(c.y)));
}

void LyrGameGuide::ShowMask(const std::vector<engine::Vec2>& cells) { board_->ShowMask(&cells); }

bool LyrGameGuide::CanTouch(const engine::Vec2& worldPoint) const {
  engine::Vec2 cell;
  // A point off the board has no cell (never cell 0, 0).
  if (!board_->GetCoord(worldPoint, cell)) return false;
  return allowed_.count(CellKey(static_cast<int>(cell.x), static_cast<int>(cell.y))) != 0;
}

bool LyrGameGuide::OnTouchBegan(engine::Touch* touch, engine::Event* event) {
  // The connection layer hears a touch itself while it is enabled: then
  // forwarding would deliver it twice.
  if (forwardedTouch_ < 0 && !board_->IsConnectionTouchEnabled() && CanTouch(touch->getLocation())) {
    // One touch at a time: until this one ends, a second finger is claimed but not forwarded.
    forwardedTouch_ = touch->getId();
    board_->ForwardBegan(touch, event);
  }
  // Claimed even when not forwarded. As the listener swallows touches, one outside the allowed
  // cells stops here.
  return true;
}

void LyrGameGuide::OnTouchMoved(engine::Touch* touch, engine::Event* event) {
  // Moves over other cells are held back, so sliding off the path cannot add pieces to the
  // connection.
  if (touch->getId() != forwardedTouch_ || !CanTouch(touch->getLocation())) return;
  board_->ForwardMoved(touch, event);
}

void LyrGameGuide::OnTouchEnded(engine::Touch* touch, engine::Event* event, bool cancelled) {
  // Only the touch whose began was forwarded ends there.
  if (touch->getId() != forwardedTouch_) return;
  // The end is forwarded wherever the finger lifts, without asking CanTouch, so the connection
  // layer gets an end for the began it received.
  forwardedTouch_ = -1;
  board_->ForwardEnded(touch, event, cancelled);
}

void LyrGameGuide::OnStartEliminate() {
  // Eliminations that start while the round is already running, or before the player's turn,
  // change nothing.
  if (phase_ != Phase::AwaitingConnection && phase_ != Phase::FreePlay) return;
  if (gesture_) {
    gesture_->stopActionByTag(kHandTag);
    gesture_->setVisible(false);
  }
  board_->ShowMask(nullptr);
  SetListening(false);
  phase_ = Phase::RoundRunning;
}

void LyrGameGuide::OnRoundFinished() {
  if (phase_ == Phase::Ended) return;
  if (skipRound_) {
    // The opening round. The board stays with whoever the current step
    // gave it to: a step that already lets the player play keeps it so.
    skipRound_ = false;
    if (phase_ == Phase::FreePlay) return;
    board_->SetConnectionTouchEnabled(false);
    // In Idle no step has allowed any cell yet, so listening there holds touches back without
    // forwarding them.
    SetListening(phase_ == Phase::AwaitingConnection || phase_ == Phase::Idle || phase_ == Phase::Talking);
    return;
  }
  // The round is judged right after it reports its end: the next step
  // waits a frame, so a level won or lost mid-lesson ends the lesson
  // instead of talking over the end windows.
  runAction(engine::CallFunc::create([this] {
    // The lesson may have ended during the frame in between.
    if (phase_ == Phase::Ended) return;
    if (!board_->LevelGoesOn()) {
      target_.End();
      Finish();
      return;
    }
    // Free play left the connection layer enabled. It is switched off before the next step talks,
    // and ShowConnect enables it again if that step has no cells.
    board_->SetConnectionTouchEnabled(false);
    SetListening(true);
    Next();
    target_.End();
  }));
}

// True means that the lesson is over and the caller must not use the current step. With three
// steps, index 3 is the first to end it.
bool LyrGameGuide::CheckEnd() {
  if (phase_ == Phase::Ended) return true;
  if (stepIndex_ < static_cast<int>(steps_.size())) return false;
  Finish();
  return true;
}

void LyrGameGuide::Finish() {
  if (phase_ == Phase::Ended) return;
  // Set first, so that a callback set off by the calls below finds the lesson already over, and
  // onExit does not restore a second time.
  phase_ = Phase::Ended;
  ++FinishedCount();
  allowed_.clear();
  dialogue_.Stop();
  if (gesture_) {
    gesture_->stopActionByTag(kHandTag);
    gesture_->setVisible(false);
  }
  board_->ShowMask(nullptr);
  board_->SetHighlightEnabled(true);
  board_->SetConnectionTouchEnabled(true);
  SetListening(false);
  RestoreLimit();
  // The node stays in the scene for kRemoveDelay more seconds, and events in that time must no
  // longer reach it.
  StopListeningToEvents();
  runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create()));
}
