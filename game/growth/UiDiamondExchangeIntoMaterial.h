#pragma once
// The offer to buy the growth materials an upgrade lacks, with diamonds.
// Bought materials are saved at once; then the role-detail window hears
// "DiamondExchangeIntoMaterial_OK" and upgrades.
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "growth/DiamondExchangeIntoMaterialCalc.h"

class UiDiamondExchangeIntoMaterial {
 public:
  UiDiamondExchangeIntoMaterial();

  // Finds "Exchange" under the root (hidden, local z 1) and its nodes.
  bool Init(engine::Node* root);
  void SetOffer(const MaterialOffer& offer) { offer_ = offer; }
  const MaterialOffer& GetOffer() const { return offer_; }
  const DiamondExchangeIntoMaterialCalc& GetCalc() const { return calc_; }
  void Refresh();
  // Pops the window up.
  void Show();
  bool IsShown() const;
  void OnClickOk();
  void OnClickClose();

  engine::Node* GetRoot() const { return root_.get(); }

 private:
  engine::RefPtr<engine::Node> root_, rootMaterial1_, rootMaterial2_, txtMissing1_, txtMissing2_, txtDiamonds_, btnOk_,
      btnClose_;
  MaterialOffer offer_;
  DiamondExchangeIntoMaterialCalc calc_;
};
