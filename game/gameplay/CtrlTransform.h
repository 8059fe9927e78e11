#pragma once
// Transformers: while one is in the player's connection, the coloured
// pieces within its form take its colour. The replaced pieces are kept and
// swapped back when the transformer leaves the connection or the touch is
// cancelled; an accepted connection keeps the new pieces.
#include <memory>
#include <string>

#include "gameplay/GameplaySlots.h"

class CtrlTransform : public PieceTransformer {
 public:
  CtrlTransform();
  ~CtrlTransform() override;

  // Only the transformers (the pieces of a colour's transform id) replace
  // anything.
  bool MayTransform(Entity* entity) const override;
  void Transform(Entity* entity) override;
  void Restore(Entity* entity) override;
  void RestoreAll() override;
  void Clear() override;
  static void TransformEffect(Entity* entity);

  // The coloured piece id a transformer id turns pieces into; "" for other ids.
  static std::string ColourOf(const std::string& transformerId);
  // Pieces replaced under this transformer now.
  size_t GetReplacedCount(Entity* transformer) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
