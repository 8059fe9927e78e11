#pragma once
// An enemy's hit-point bar: the current bar ("fg2") under the expected bar
// ("fg1"), each shown through a clipping stencil whose x scale is the shown
// fraction, a particle at the current bar's moving end and a hidden label.
#include <memory>
#include <string>

#include "entity/Entity.h"

namespace engine {
class Node;
class Label;
class ParticleSystem;
}  // namespace engine

class ComHpBar : public Component {
 public:
  static constexpr const char* kLayout = "studio/common/hp_bar/hp_bar.csb";
  static constexpr int kBarActionTag = 1234;

  ComHpBar();
  ~ComHpBar() override;
  void OnAttached(Entity* owner) override;

  engine::Node* GetBarNode() const;
  int GetPercent() const;
  // Clamped to 0..100.
  void SetPercent(int percent);
  void SetPercentExpected(int percent);
  void ShowText();
  void HideText();
  void SetText(const std::string& text);
  // The life component's hit-point callback: data is int[2] (hp, max).
  void OnHpChanged(void* sender, void* data);
  // Back to a fresh bar: both stencils full, nothing running.
  void Reset();

  // hp * 100 / max, within 0..100; a maximum of 0 (or less) shows empty.
  static int PercentOf(int hp, int hpMax);

  // Parts, for tests and tools (null when the layout lacks them).
  engine::Node* GetCurrentStencil() const;
  engine::Node* GetExpectedStencil() const;
  engine::ParticleSystem* GetParticle() const;
  engine::Label* GetLabel() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
