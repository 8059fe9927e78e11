/*
 * Fills a cover's tip label with one text picked by a cosmetic random draw.
 */
#include "app/CtrlTips.h"

#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/LanguageSwitcher.h"
#include "data/Multilanguage.h"
#include "engine/Node.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

// A draw of 7 gives 7 % 5 + 1 = 3, so "tips_3".
std::string CtrlTips::KeyFor(long r) { return "tips_" + std::to_string(r % 5 + 1); }

void CtrlTips::Show(engine::Node* node) {
  if (node == nullptr) return;
  auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekNodeByName(node, "txtTips"));
  if (label == nullptr) return;
  LanguageSwitcher::Refresh(node);
  // Set after Refresh, so the tip is what stays in the label.
  label->setString(Singleton<Multilanguage>::GetInstance()->GetString(KeyFor(CosmeticRandom::Next()), ""));
}
