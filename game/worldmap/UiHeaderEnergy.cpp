/*
 * Draws the energy display in one of two views and keeps its countdown running. Init finds the
 * nodes, listens for "RefreshUi" and hangs a hidden Waker child under the energy node. Whenever
 * that child enters a running scene it calls StartRefreshEnergy, which puts a one-second timer on
 * the child itself; each tick goes through Refresh, which picks the view from the mode and the
 * unlimited time left.
 */
#include "worldmap/UiHeaderEnergy.h"

#include <string>

#include "common/Singleton.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/Text.h"
#include "player/EnergyRecovery.h"
#include "player/EnergyUnlimited.h"
#include "player/UserData.h"

namespace {
// Names the timer on the waker; scheduling and unscheduling must use the same key.
constexpr const char* kTimerKey = "updateRecoverEnergy";

// A hidden child whose entering runs a callback: the timer comes back with
// the header's scene.
class Waker : public engine::Node {
 public:
  std::function<void()> woken;
  void onEnter() override {
    engine::Node::onEnter();
    if (woken) woken();
  }
};

void SetText(engine::Node* node, const std::string& text) {
  if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}
}  // namespace

// The node tree also holds the waker, so it can outlive this object. Its callback and its timer
// both capture this and have to be cut here.
UiHeaderEnergy::~UiHeaderEnergy() {
  if (m_Listener && m_Listener->isRegistered())
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_Listener.get());
  if (auto* waker = dynamic_cast<Waker*>(m_Waker.get())) waker->woken = nullptr;
  if (m_Waker) m_Waker->unschedule(kTimerKey);
}

void UiHeaderEnergy::Init(engine::Node* root) {
  m_Energy = root != nullptr ? root->findChildByNameBreadthFirst("Energy") : nullptr;
  if (!m_Energy) return;
  m_Text = m_Energy->findChildByNameBreadthFirst("txt");
  m_Time = m_Energy->findChildByNameBreadthFirst("txtTime");
  m_Infinity = m_Energy->findChildByNameBreadthFirst("Infinity");
  if (m_Time) m_Time->setVisible(false);
  m_Listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "RefreshUi", [this](engine::EventCustom*) { Refresh(); });
  Refresh();
  auto* waker = engine::create<Waker>();
  if (waker == nullptr) return;
  waker->setVisible(false);
  waker->woken = [this] { StartRefreshEnergy(); };
  // Must be set before addChild: if the child enters at once, StartRefreshEnergy runs inside that
  // call and needs m_Waker to start the timer.
  m_Waker = waker;
  m_Energy->addChild(waker);
}

void UiHeaderEnergy::StartRefreshEnergy() {
  if (!m_Waker) {
    Refresh();
    return;
  }
  // Dropping the old timer first keeps a single one running, however often the scene is entered or
  // the method called.
  m_Waker->unschedule(kTimerKey);
  m_Waker->schedule([this](float) { Refresh(); }, 1.0f, kTimerKey);
  Refresh();
}

void UiHeaderEnergy::Refresh() {
  if (!m_Energy) return;
  if (m_Mode == kRecoveryOnly) {
    RecoveryView();
    return;
  }
  const std::string left = Singleton<EnergyUnlimited>::GetInstance()->GetLeftSecondsString();
  // An empty string means no unlimited time is left, so the automatic mode falls back to recovery;
  // kUnlimitedOnly keeps the infinity sign even then.
  if (m_Mode == kUnlimitedOnly || !left.empty()) UnlimitedView(left);
  else RecoveryView();
}

void UiHeaderEnergy::RecoveryView() {
  if (m_Text) m_Text->setVisible(true);
  if (m_Infinity) m_Infinity->setVisible(false);
  EnergyRecovery* recovery = Singleton<EnergyRecovery>::GetInstance();
  // Credits the due energy before the profile is read, so the text shows the new amount. With 4 of
  // 5 it reads "4/5" and the countdown is visible; at 5 of 5 the countdown is hidden.
  recovery->Recover();
  const UserData* profile = Singleton<UserData>::GetInstance();
  SetText(m_Text.get(), std::to_string(profile->GetEnergy()) + "/" + std::to_string(profile->GetEnergyMax()));
  if (!m_Time) return;
  const bool recovering = profile->GetEnergy() < profile->GetEnergyMax();
  if (recovering) SetText(m_Time.get(), recovery->GetLeftString());
  m_Time->setVisible(recovering);
}

void UiHeaderEnergy::UnlimitedView(const std::string& left) {
  if (m_Text) m_Text->setVisible(false);
  if (m_Infinity) m_Infinity->setVisible(true);
  if (m_Time) {
    SetText(m_Time.get(), left);
    m_Time->setVisible(true);
  }
}
