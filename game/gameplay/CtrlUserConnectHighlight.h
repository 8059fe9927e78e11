#pragma once
// Dims the pieces the current connection cannot take, so the playable ones
// stand out; lifting the finger brings them back.
#include <set>
#include <string>
#include <vector>

#include "common/Singleton.h"
#include "entity/FadePool.h"

class Entity;
namespace engine {
class FadeTo;
class Node;
}  // namespace engine

class CtrlUserConnectHighlight {
 public:
  static CtrlUserConnectHighlight* GetInstance() { return Singleton<CtrlUserConnectHighlight>::GetInstance(); }
  static constexpr int kFadeTag = 0x4C17;
  static constexpr unsigned char kDimmedOpacity = 127;

  void Push(Entity* entity);
  // Dims every board piece of the five colours that is not in `ids`.
  void Fadeout(const std::set<std::string>& ids);
  // Brings every dimmed piece back and forgets the connection (dimmed
  // pieces are retained until then).
  void Restore();

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  const std::vector<Entity*>& GetDimmed() const { return dimmed_; }

  // Every connection starts and stops a fade on most of the board. While a
  // holder (a level's touch layer) keeps them, the fades the action manager
  // is done with serve again; with none, the spare ones go after each
  // restore.
  void HoldFades() { ++fadeHolders_; }
  void LetGoOfFades();

 private:
  void StartFade(engine::Node* node, unsigned char opacity);
  void Fade(engine::Node* node, unsigned char opacity);
  void FadeTree(engine::Node* node, unsigned char opacity);
  void FadeBackIn(Entity* piece, engine::FadeTo* dimming);
  void DimColours(const bool (&dim)[5]);
  void DropSpareFades();

  std::vector<Entity*> pushed_;
  std::vector<Entity*> dimmed_;
  // The fade each dimmed piece was given (the same index as dimmed_).
  std::vector<engine::FadeTo*> dimmings_;
  FadePool fades_;
  int fadeHolders_ = 0;
  // Which of the five colours a config id is, by the id's process-wide key
  // (-2: not asked yet, -1: none).
  std::vector<signed char> colourOfKey_;
  bool enabled_ = true;
};
