#pragma once
// A role's grade (1-based) and everything that follows from it: attack
// value, skill data, head and skill icons, and the skeleton skin. The grade
// rows are "<role>_1", "<role>_2", ... up to the first missing one.
#include <memory>
#include <vector>

#include "entity/Entity.h"

struct CiPlayerRoleGrowth;
namespace engine {
class Sprite;
}

class ComGrade : public Component {
 public:
  ComGrade();
  ~ComGrade() override;
  // Collects the owner's grade rows.
  void OnAttached(Entity* owner) override;

  // A grade without a row changes nothing.
  void SetGrade(int grade);
  int GetGrade() const;
  int GetHighestGrade() const;
  bool IsHighestGrade() const;
  // The current grade's row (null before the first SetGrade).
  const CiPlayerRoleGrowth* GetConfigItem() const;
  // Index = grade; index 0 is null.
  const std::vector<const CiPlayerRoleGrowth*>& GetAllConfigItems() const;
  engine::Sprite* GetHead() const;

  bool CanUpgrade(int k) const;
  // 0 on success; 1 (nothing changed) when grade + k has no row.
  int Upgrade(int k);
  // Whether going up k grades changes the skin; false past the last row.
  bool CanChangeSkinByUpgrade(int k) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
