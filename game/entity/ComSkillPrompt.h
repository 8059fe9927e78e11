#pragma once
// A role's skill charge display: the skill icon under two grey radial
// covers, one for the charge and one for the charge the current connection
// would add. The covers shrink as the charge grows.
#include <memory>

#include "entity/Entity.h"

namespace engine {
class Node;
class Sprite;
class ProgressTimer;
}  // namespace engine

class ComSkillPrompt : public Component {
 public:
  ComSkillPrompt();
  ~ComSkillPrompt() override;
  void OnAttached(Entity* owner) override;

  engine::Node* GetRootNode() const;
  engine::Sprite* GetIconSprite() const;
  engine::ProgressTimer* GetChargeCover() const;
  engine::ProgressTimer* GetExpectedCover() const;
  // Null keeps the current icon.
  void SetIconSprite(engine::Sprite* sprite);
  void SetProgress(int value, int total);
  void SetProgressExpected(int value, int total);
  int GetProgress() const;
  void RefreshProgress();
  void Show();
  void Hide();
  // Hides the prompt of every role that has one.
  static void HideAll();

  // The grey cover left for a charge of value out of total: 100 - value * 100
  // / total, within 0..100; a total of 0 (or less) counts as full.
  static int CoverPercent(int value, int total);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
