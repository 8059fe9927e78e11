/*
 * Shows a material offer as a popup and buys it when the player accepts. The owner must hand over
 * the offer with SetOffer and call Refresh before Show, since Show only pops the window up and
 * fills in nothing. A successful purchase is announced by two events: UiRoleDetal redraws on the
 * first and starts its upgrade again on the second. Closing the window buys nothing and sends
 * neither event.
 */
#include "growth/UiDiamondExchangeIntoMaterial.h"

#include "app/PopupHelper.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/LanguageSwitcher.h"
#include "growth/GrowthUiHelper.h"
#include "growth/RoleGrowthProfile.h"
#include "services/StatisticalUmeng.h"

UiDiamondExchangeIntoMaterial::UiDiamondExchangeIntoMaterial() : calc_(DiamondExchangeIntoMaterialCalc::FromTable()) {}

bool UiDiamondExchangeIntoMaterial::Init(engine::Node* root) {
  root_ = GrowthUiHelper::Find(root, "Exchange");
  if (!root_) return false;
  root_->setVisible(false);
  root_->setLocalZOrder(1);
  rootMaterial1_ = GrowthUiHelper::Find(root_.get(), "RootMaterial1");
  rootMaterial2_ = GrowthUiHelper::Find(root_.get(), "RootMaterial2");
  txtMissing1_ = GrowthUiHelper::Find(root_.get(), "txtMissingMaterial1");
  txtMissing2_ = GrowthUiHelper::Find(root_.get(), "txtMissingMaterial2");
  txtDiamonds_ = GrowthUiHelper::Find(root_.get(), "txtNeededDiamonds");
  btnOk_ = GrowthUiHelper::Find(root_.get(), "btnOK");
  btnClose_ = GrowthUiHelper::Find(root_.get(), "btnClose");
  GrowthUiHelper::BindClick(btnOk_.get(), [this] { OnClickOk(); });
  GrowthUiHelper::BindClick(btnClose_.get(), [this] { OnClickClose(); });
  calc_ = DiamondExchangeIntoMaterialCalc::FromTable();
  LanguageSwitcher::Refresh(root_.get());
  // Only the two buttons are required; a missing label or material node does not make Init fail.
  return btnOk_ && btnClose_;
}

void UiDiamondExchangeIntoMaterial::Refresh() {
  // Each material is shown only when at least 1 of it is missing: with missing1 = 0 and missing2 =
  // 3, only the second block appears. The hidden label keeps its old text.
  if (rootMaterial1_) rootMaterial1_->setVisible(offer_.missing1 >= 1);
  if (rootMaterial2_) rootMaterial2_->setVisible(offer_.missing2 >= 1);
  if (offer_.missing1 >= 1) GrowthUiHelper::SetText(txtMissing1_.get(), std::to_string(offer_.missing1));
  if (offer_.missing2 >= 1) GrowthUiHelper::SetText(txtMissing2_.get(), std::to_string(offer_.missing2));
  // An amount beyond every price range is not for sale (never free).
  GrowthUiHelper::SetText(txtDiamonds_.get(), offer_.priced ? std::to_string(offer_.price) : std::string("-"));
  GrowthUiHelper::SetEnabled(btnOk_.get(), offer_.priced);
}

void UiDiamondExchangeIntoMaterial::Show() {
  if (!root_) return;
  PopupHelper::Popup(nullptr, root_.get());
  UiTrace::OpenOf(*this);
}

bool UiDiamondExchangeIntoMaterial::IsShown() const { return root_ && root_->isVisible(); }

void UiDiamondExchangeIntoMaterial::OnClickOk() {
  GrowthUiHelper::PlaySound("ClickButton");
  // Any result other than Bought leaves the window open with its offer unchanged and sends no
  // event.
  if (RoleGrowthProfile::BuyOffer(offer_) != DiamondExchangeIntoMaterialCalc::BuyResult::Bought) return;
  if (offer_.price > 0) Singleton<StatisticalUmeng>::GetInstance()->use("Diamond", offer_.price, 0.0);
  // The header and the detail window refresh on it.
  GrowthUiHelper::Dispatch("RefreshUi");
  // The window is hidden directly, without the closing animation, and before the last event. The
  // Upgrade that this event triggers can show the same window again if materials are still
  // lacking, so hiding it afterwards would close the new offer.
  if (root_) {
    root_->stopAllActions();
    root_->setVisible(false);
  }
  GrowthUiHelper::Dispatch("DiamondExchangeIntoMaterial_OK");
}

void UiDiamondExchangeIntoMaterial::OnClickClose() {
  GrowthUiHelper::PlaySound("ClosePage");
  if (!root_) return;
  engine::Node* root = root_.get();
  PopupHelper::Popdown(nullptr, root, [root] { root->setVisible(false); });
}
