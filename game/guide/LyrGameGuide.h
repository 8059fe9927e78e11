#pragma once
// The in-level guide of the first levels. Each step talks first (the
// narration box), then, when the step names a connection, a hand shows the
// path, the other pieces dim and only the path's cells take touches, and the
// connection must be exactly as long as the path. When the round after the
// player's connection ends, the next step begins; after the last one the
// board is free again and the connection minimum is back to its setting.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Types.h"
#include "guide/CtrlDialogue.h"
#include "guide/GameGuideTarget.h"

namespace engine {
class ActionTimeline;
class Event;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class LyrGameGuide : public engine::Node {
 public:
  static constexpr int kZOrder = 2;
  static constexpr int kHandTag = 1234;
  static constexpr float kRemoveDelay = 10.f;
  static constexpr const char* kGesture = "studio/animations/game/gesture/gesture.csb";

  struct GuideItem {
    std::vector<engine::Vec2> cells;
    std::vector<DialogueItem> dialogue;
  };
  using GuideData = std::map<std::string, std::vector<GuideItem>>;

  enum class Phase { Idle, Talking, AwaitingConnection, FreePlay, RoundRunning, Ended };

  // What the guide drives: the connection layer, the board and the HUD.
  // The default is the running level; tests plug in a fake.
  class Board {
   public:
    virtual ~Board() = default;
    virtual void SetConnectionTouchEnabled(bool enabled);
    virtual bool IsConnectionTouchEnabled() const;
    virtual void ForwardBegan(engine::Touch* touch, engine::Event* event);
    virtual void ForwardMoved(engine::Touch* touch, engine::Event* event);
    virtual void ForwardEnded(engine::Touch* touch, engine::Event* event, bool cancelled);
    virtual bool GetCoord(const engine::Vec2& world, engine::Vec2& cell) const;
    virtual engine::Vec2 WorldOf(const engine::Vec2& cell) const;
    // Ordinary pieces outside `keep` fade to half opacity; all pieces
    // back to full when keep is null.
    virtual void ShowMask(const std::vector<engine::Vec2>* keep);
    virtual void SetHighlightEnabled(bool enabled);
    virtual engine::Node* GetTargetPanel() const;
    // False once the level has been won or lost.
    virtual bool LevelGoesOn() const;
  };

  static LyrGameGuide* create(const std::string& levelId, std::unique_ptr<Board> board = nullptr);
  // The guide data from the GameplayGuide and Dialogue tables: level id ->
  // steps, in numeric step order; ids without "." are left out.
  static GuideData InitData2();
  // Whether the tables give the level a guide.
  static bool HasGuide(const std::string& levelId);
  // The guide of the running level; null when there is none.
  static LyrGameGuide* GetCurrent();
  // How many guides have run to their end in this process (the runner's count).
  static int GetFinishedCount();

  LyrGameGuide();
  ~LyrGameGuide() override;
  using engine::Node::init;
  bool init(const std::string& levelId, std::unique_ptr<Board> board);
  void onEnter() override;
  void onExit() override;

  void Next();
  bool CheckEnd();
  void ShowConnect(const std::vector<engine::Vec2>& cells);
  void ShowMask(const std::vector<engine::Vec2>& cells);
  void CreateActHand(const std::vector<engine::Vec2>& cells);
  void CreateRegionCanOperate(const std::vector<engine::Vec2>& cells);
  bool CanTouch(const engine::Vec2& worldPoint) const;
  void OnStartEliminate();
  void OnRoundFinished();
  void OnTargetPromptFinished();
  void OnClickNarration();

  static int64_t CellKey(int x, int y) { return static_cast<int64_t>(x) * 65536 + y; }

  Phase GetPhase() const { return phase_; }
  int GetStepIndex() const { return stepIndex_; }
  const std::vector<GuideItem>& GetSteps() const { return steps_; }
  const std::set<int64_t>& GetAllowedCells() const { return allowed_; }
  bool IsListening() const;
  bool HasSteps() const { return !steps_.empty(); }
  CtrlDialogue& GetDialogue() { return dialogue_; }
  engine::Node* GetGesture() const { return gesture_.get(); }
  GameGuideTarget& GetTarget() { return target_; }

 private:
  bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
  void OnTouchMoved(engine::Touch* touch, engine::Event* event);
  void OnTouchEnded(engine::Touch* touch, engine::Event* event, bool cancelled);
  void SetListening(bool on);
  void Finish();
  void RestoreLimit();
  void SetLimit(int limit);
  void StopListeningToEvents();

  std::string levelId_;
  std::unique_ptr<Board> board_;
  GuideData data_;
  std::vector<GuideItem> steps_;
  int stepIndex_ = -1;
  bool skipRound_ = true;
  int savedLimit_ = -1;
  std::set<int64_t> allowed_;
  Phase phase_ = Phase::Idle;
  int forwardedTouch_ = -1;  // the touch whose began reached the connection layer
  engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
  std::vector<engine::EventListenerCustom*> events_;
  engine::RefPtr<engine::Node> gesture_;
  engine::RefPtr<engine::ActionTimeline> gestureTimeline_;
  GameGuideTarget target_;
  CtrlDialogue dialogue_;
};
