/*
 * Shows the profile's currency counts on the nodes of a "HeaderLayout" and keeps them current.
 * InitByRoot binds the nodes and adds listeners for "RefreshUi" and "RefreshHeaderByRolling"; from
 * then on an event, a direct call or the static RefreshAll pair leads to the same two refresh
 * methods, which read UserData afresh and write the labels. The energy part is refreshed along
 * with the counters but binds its own nodes and listener. A registry shared by the live headers
 * lets the static methods reach them without the caller holding one.
 */
#include "worldmap/UiHeader.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/ui/Helper.h"
#include "player/UserData.h"
#include "worldmap/NumberRoll.h"
#include "worldmap/UiHeaderEnergy.h"

namespace {
// Marks the bounce action, so IconHint can stop an earlier bounce and leave the icon's other
// actions running.
constexpr int kHintTag = 123456789;

struct Counter {
  // The references keep the nodes alive even if the layout is taken apart; each stays null when
  // the layout has no such node.
  engine::RefPtr<engine::Node> root, label, icon;
};

long ValueOf(UiHeader::ComType type) {
  const UserData* p = Singleton<UserData>::GetInstance();
  switch (type) {
    case UiHeader::ComType::Gold: return p->GetGolds();
    case UiHeader::ComType::Diamond: return p->GetDiamonds();
    case UiHeader::ComType::GrowthMaterial1: return p->GetGrowthMaterial1();
    case UiHeader::ComType::GrowthMaterial2: return p->GetGrowthMaterial2();
  }
  return 0;
}

// Pairs each counter with its node name in the layout. A new ComType needs a row here and a case
// in ValueOf, or it gets no counter.
const std::pair<UiHeader::ComType, const char*> kCounters[] = {
    {UiHeader::ComType::Gold, "Currency"},
    {UiHeader::ComType::Diamond, "Diamond"},
    {UiHeader::ComType::GrowthMaterial1, "GrowthMaterial1"},
    {UiHeader::ComType::GrowthMaterial2, "GrowthMaterial2"},
};
}  // namespace

struct UiHeader::Impl {
  // The set orders by address, which says nothing about age, so the serial records the order of
  // creation for GetAll.
  static inline std::set<Impl*> m_Instances;
  static inline long m_NextSerial = 0;

  UiHeader* owner;
  long serial;
  bool initialised = false;
  engine::RefPtr<engine::Node> layout;
  std::map<ComType, Counter> counters;
  UiHeaderEnergy energy;
  std::vector<engine::RefPtr<engine::EventListener>> listeners;

  explicit Impl(UiHeader* o) : owner(o), serial(m_NextSerial++) { m_Instances.insert(this); }
  // The listeners capture the owner, so they must go before it does. The energy member removes its
  // own listener in its destructor.
  ~Impl() {
    m_Instances.erase(this);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto& l : listeners)
      if (l->isRegistered()) dispatcher->removeEventListener(l.get());
  }
  engine::Node* Icon(ComType t) const {
    auto it = counters.find(t);
    return it == counters.end() ? nullptr : it->second.icon.get();
  }
  engine::Node* Root(ComType t) const {
    auto it = counters.find(t);
    return it == counters.end() ? nullptr : it->second.root.get();
  }
};

UiHeader::UiHeader() : impl_(std::make_unique<Impl>(this)) {}
UiHeader::~UiHeader() = default;

void UiHeader::InitByRoot(engine::Node* root) {
  Impl& m = *impl_;
  // Without the layout the header stays uninitialised: the refresh methods return early and the
  // node getters give null.
  m.layout = root != nullptr ? root->findChildByNameBreadthFirst("HeaderLayout") : nullptr;
  if (!m.layout) return;
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // Only the width changes. The children are laid out again afterwards, because their positions
  // depend on the parent's new size.
  m.layout->setContentSize(engine::Size(visible.width, m.layout->getContentSize().height));
  for (engine::Node* child : m.layout->getChildren()) engine::ui::Helper::doLayout(child, m.layout->getContentSize());
  auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
  m.listeners.emplace_back(dispatcher->addCustomEventListener("RefreshUi", [this](engine::EventCustom*) { RefreshUi(); }));
  m.listeners.emplace_back(
      dispatcher->addCustomEventListener("RefreshHeaderByRolling", [this](engine::EventCustom*) { RefreshUiByRolling(); }));
  m.energy.Init(m.layout.get());
  for (const auto& [type, name] : kCounters) {
    Counter c;
    c.root = m.layout->findChildByNameBreadthFirst(name);
    if (c.root) {
      c.label = c.root->findChildByNameBreadthFirst("txt");
      c.icon = c.root->findChildByNameBreadthFirst("Icon");
    }
    // Stored even when the root was not found, so the entry exists with null nodes and the refresh
    // loops skip it by its label.
    m.counters[type] = c;
  }
  m.initialised = true;
}

void UiHeader::RefreshUi() {
  Impl& m = *impl_;
  if (!m.initialised) return;
  for (auto& [type, c] : m.counters)
    if (c.label) NumberRoll::SetShown(c.label.get(), ValueOf(type));
  m.energy.Refresh();
}

// Only the counters roll; the energy text changes at once.
void UiHeader::RefreshUiByRolling() {
  Impl& m = *impl_;
  if (!m.initialised) return;
  for (auto& [type, c] : m.counters)
    if (c.label) NumberRoll::StartByDuration(c.label.get(), ValueOf(type), 1.0f, nullptr);
  m.energy.Refresh();
}

void UiHeader::StartRefreshEnergy() { impl_->energy.StartRefreshEnergy(); }

// The icon grows to scale 2 in 0.2 s and returns to 1 in another 0.2 s. The scales are absolute,
// so a bounce that cuts off another at, say, 1.6 still ends at 1 instead of adding up when several
// rewards land quickly.
void UiHeader::IconHint(ComType type) {
  engine::Node* icon = impl_->Icon(type);
  if (icon == nullptr) return;
  icon->stopActionByTag(kHintTag);
  auto* hint = engine::Sequence::create(engine::ScaleTo::create(0.2f, 2.f), engine::ScaleTo::create(0.2f, 1.f));
  hint->setTag(kHintTag);
  icon->runAction(hint);
}

engine::Node* UiHeader::GetIconGold() const { return impl_->Icon(ComType::Gold); }
engine::Node* UiHeader::GetIconDiamond() const { return impl_->Icon(ComType::Diamond); }
engine::Node* UiHeader::GetIconGrowthMaterial1() const { return impl_->Icon(ComType::GrowthMaterial1); }
engine::Node* UiHeader::GetIconGrowthMaterial2() const { return impl_->Icon(ComType::GrowthMaterial2); }
engine::Node* UiHeader::GetRootGold() const { return impl_->Root(ComType::Gold); }
engine::Node* UiHeader::GetRootDiamond() const { return impl_->Root(ComType::Diamond); }
engine::Node* UiHeader::GetRootGrowthMaterial1() const { return impl_->Root(ComType::GrowthMaterial1); }
engine::Node* UiHeader::GetRootGrowthMaterial2() const { return impl_->Root(ComType::GrowthMaterial2); }
engine::Node* UiHeader::GetLabel(ComType type) const {
  auto it = impl_->counters.find(type);
  return it == impl_->counters.end() ? nullptr : it->second.label.get();
}

// Returns a snapshot, so headers created during a refresh do not disturb the loop over it. The
// pointers are not owned and must not be kept beyond the headers' lives.
std::vector<UiHeader*> UiHeader::GetAll() {
  std::vector<Impl*> impls(Impl::m_Instances.begin(), Impl::m_Instances.end());
  std::sort(impls.begin(), impls.end(), [](const Impl* a, const Impl* b) { return a->serial < b->serial; });
  std::vector<UiHeader*> out;
  for (Impl* i : impls) out.push_back(i->owner);
  return out;
}

void UiHeader::RefreshAll() {
  for (UiHeader* h : GetAll()) h->RefreshUi();
}

void UiHeader::RefreshAllByRolling() {
  for (UiHeader* h : GetAll()) h->RefreshUiByRolling();
}
