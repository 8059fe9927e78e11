#pragma once
// The header's energy: "energy/max" with the time to the next point while
// recovering, or the infinity sign with the time left while unlimited
// energy runs. Its refresh also credits the recovered energy. Showing never
// writes a file; the timers themselves save only when they change.
#include "engine/EventListener.h"
#include "engine/Node.h"

class UiHeaderEnergy {
 public:
  enum Mode { kAutomatic = 0, kRecoveryOnly = 1, kUnlimitedOnly = 2 };

  ~UiHeaderEnergy();
  void SetMode(int mode) { m_Mode = mode; }
  void Init(engine::Node* root);
  void Refresh();
  // Refreshes every second while the header's scene runs.
  void StartRefreshEnergy();

  engine::Node* GetEnergy() const { return m_Energy.get(); }
  engine::Node* GetText() const { return m_Text.get(); }
  engine::Node* GetTime() const { return m_Time.get(); }
  engine::Node* GetInfinity() const { return m_Infinity.get(); }

 private:
  void RecoveryView();
  void UnlimitedView(const std::string& left);

  int m_Mode = kAutomatic;
  engine::RefPtr<engine::Node> m_Energy, m_Text, m_Time, m_Infinity, m_Waker;
  engine::RefPtr<engine::EventListener> m_Listener;
};
