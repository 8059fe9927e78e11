/*
 * Shows the stage's roles as rows built from the layout's own children, filed by child name, which
 * doubles as the colour key. Init must run first: it files those rows and registers the event
 * listener that leads to Show. Show then hides what is there, asks for the roles in colour order,
 * takes a row for each and has it filled from the role's components. Rows are kept between
 * openings and reused, and new ones are loaded when a colour has more roles than rows.
 */
#include "hud/UiPlayerRoleInfo.h"

#include "app/Audio.h"
#include "board/LyrStage.h"
#include "data/PieceRules.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillable.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CiPlayerRoleGrowth.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"
#include "entity/SpriteFactory.h"
#include "hud/HudNodes.h"

namespace {
// The order here is the panel's order from top to bottom. A role whose colour text is not in this
// list gets no row.
const char* const kColours[] = {"Red", "Green", "Blue", "Yellow", "Purple"};
}

// The listener's callback captures this, so it has to be gone before the panel is. It stays null
// when Init was given no node.
UiPlayerRoleInfo::~UiPlayerRoleInfo() {
  if (listener_ != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

UiPlayerRoleInfo::InfoItem UiPlayerRoleInfo::Collect(engine::Node* node) {
  InfoItem item;
  item.node = node;
  item.txtLevel = HudNodes::Seek(node, "txtLevel");
  item.txtAttackValue = HudNodes::Seek(node, "txtAttackValue");
  item.txtSkill = HudNodes::Seek(node, "txtSkill");
  item.playerRoleIcon = HudNodes::Seek(node, "PlayerRoleIcon");
  item.skillIcon = HudNodes::Seek(node, "SkillIcon");
  return item;
}

// Without a node the panel stays inert: no listener is registered, and Show and Hide return at
// once. Call it once, since a second call would file the same children again and lose the first
// listener.
void UiPlayerRoleInfo::Init(engine::Node* node) {
  root_ = node;
  if (root_ == nullptr) return;
  root_->setVisible(false);
  items_ = HudNodes::Seek(root_, "Items");
  if (items_ != nullptr) {
    // The child's name must equal a role's colour text for ItemFor to find it. Children sharing a
    // name queue up in layout order, the first serving the colour's first role.
    for (engine::Node* child : items_->getChildren()) byColour_[child->getName()].push_back(Collect(child));
  }
  HudNodes::OnClick(HudNodes::Seek(root_, "Panel"), [this] {
    Singleton<Audio>::GetInstance()->Play("ClosePage");
    Hide();
  });
  listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "ShowPlayerRoleInfo", [this](engine::EventCustom*) { Show(); });
}

// An unknown colour yields a shared empty list, so a lookup does not add a key to the map as
// operator[] would.
const std::vector<UiPlayerRoleInfo::InfoItem>& UiPlayerRoleInfo::GetItems(const std::string& colour) const {
  static const std::vector<InfoItem> none;
  auto it = byColour_.find(colour);
  return it == byColour_.end() ? none : it->second;
}

// Walks the stage once per colour, which groups the roles without sorting: Blue, Red, Blue on the
// stage comes out as Red, Blue, Blue. Roles without ComAdditionalData are dropped here, and Show
// relies on that when it reads the component unchecked.
std::vector<Entity*> UiPlayerRoleInfo::RolesInOrder() {
  std::vector<Entity*> out;
  const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return out;
  for (const char* colour : kColours) {
    for (const auto& [id, role] : stage->roles) {
      if (role == nullptr) continue;
      const auto* data = role->FindComponent<ComAdditionalData>();
      if (data != nullptr && data->GetText(PieceRules::kColor) == colour) out.push_back(role);
    }
  }
  return out;
}

// Grows the colour's list until it reaches the index: with one Red item, index 1 loads a second
// and returns it. If there is no container or the layout fails to load, a shared item with a null
// node comes back, so callers test the node first. Use the reference before the next call for that
// colour, as growing the list may move its items.
UiPlayerRoleInfo::InfoItem& UiPlayerRoleInfo::ItemFor(const std::string& colour, size_t index) {
  std::vector<InfoItem>& list = byColour_[colour];
  // A second role of a colour gets an item of its own.
  while (list.size() <= index && items_ != nullptr) {
    engine::Node* node = engine::CSLoader::createNode(kItemLayout);
    if (node == nullptr) break;
    node->setName(colour);
    // Takes over the first item's x so the rows line up; Show sets y afterwards.
    if (!list.empty()) node->setPosition(list.front().node->getPosition());
    items_->addChild(node);
    list.push_back(Collect(node));
  }
  static InfoItem none;
  return index < list.size() ? list[index] : none;
}

void UiPlayerRoleInfo::Hide() {
  if (root_ != nullptr) root_->setVisible(false);
}

void UiPlayerRoleInfo::Show() {
  if (root_ == nullptr) return;
  root_->setVisible(true);
  // Rows from the last opening may belong to roles no longer on the stage, so all are hidden
  // before the current ones are picked.
  for (auto& [colour, list] : byColour_) {
    for (InfoItem& item : list) item.node->setVisible(false);
  }
  float y = 0.f;
  std::map<std::string, size_t> used;
  for (Entity* role : RolesInOrder()) {
    const std::string colour = role->FindComponent<ComAdditionalData>()->GetText(PieceRules::kColor);
    // The counter's value before the increment is the index: the first Red role asks for item 0,
    // the second for item 1.
    InfoItem& item = ItemFor(colour, used[colour]++);
    if (item.node == nullptr) continue;
    item.node->setVisible(true);
    item.node->setPositionY(y);
    // Rows go to y 0, -150, -300 and so on. A role skipped for want of an item does not reach this
    // step and leaves no gap.
    y -= kRowHeight;
    Fill(item, role);
  }
}

// Missing components are tolerated: grade and attack fall back to 0.
void UiPlayerRoleInfo::Fill(InfoItem& item, Entity* role) {
  const auto* grade = role->FindComponent<ComGrade>();
  HudNodes::SetText(item.txtLevel, std::to_string(grade != nullptr ? grade->GetGrade() : 0));
  if (item.playerRoleIcon != nullptr) {
    // Drops the copy made at the last opening; otherwise heads would pile up in the icon node.
    item.playerRoleIcon->removeAllChildren();
    // A copy: the role's own head stays where the role keeps it.
    if (engine::Sprite* head = grade != nullptr ? grade->GetHead() : nullptr) {
      if (engine::Sprite* copy = SpriteFactory::Clone(head)) {
        const engine::Size size = item.playerRoleIcon->getContentSize();
        copy->setPosition(size.width / 2, size.height / 2);
        item.playerRoleIcon->addChild(copy);
      }
    }
  }
  const auto* attack = role->FindComponent<ComAttack>();
  HudNodes::SetText(item.txtAttackValue, std::to_string(attack != nullptr ? attack->GetAttackValue() : 0));
  const auto* skill = role->FindComponent<ComSkillable>();
  // Charge gathered against charge needed, so 3 of 8 reads "3/8".
  HudNodes::SetText(item.txtSkill, skill != nullptr ? std::to_string(skill->charge) + "/" + std::to_string(skill->need)
                                                    : std::string("0/0"));
  const CiPlayerRoleGrowth* row = grade != nullptr ? grade->GetConfigItem() : nullptr;
  auto* icon = dynamic_cast<engine::Sprite*>(item.skillIcon);
  if (icon != nullptr && row != nullptr && !row->SkillIconId.empty()) {
    // The built sprite serves as the source of the frame; the layout's icon node keeps its place
    // and parent.
    if (engine::Sprite* built = SpriteFactory::CreateFromCsb(row->SkillIconId)) icon->setSpriteFrameFrom(built);
  }
}
