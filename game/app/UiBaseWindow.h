#pragma once
// The base of every window: loads its layout, binds its close button, goes
// above everything in the running scene, and while open (when made through
// CreateAndShow) is held in the open-window registry, which deletes it when
// it closes.
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "common/UiTrace.h"

class UiBaseWindow {
 public:
  UiBaseWindow();
  // Windows are deleted through this base.
  virtual ~UiBaseWindow();
  UiBaseWindow(const UiBaseWindow&) = delete;
  UiBaseWindow& operator=(const UiBaseWindow&) = delete;

  // Loads the layout into the root, keeps it and calls Init; nothing when the
  // root exists. False (reported to InformationBox) when the layout is
  // missing or damaged.
  virtual bool Create();
  // Binds the close button to OnClickClose when the layout has one.
  virtual void Init();
  virtual void Show();
  // Forgets the root, clears the click handlers this window bound and
  // releases the kept nodes.
  virtual void Detach();
  virtual void OnClickClose();

  // Constructs, creates and shows a window and registers it; null (nothing
  // registered, nothing leaked) when it cannot be created.
  template <class T, class... A>
  static T* CreateAndShow(A&&... args) {
    T* window = new (std::nothrow) T(std::forward<A>(args)...);
    if (!window) return nullptr;
    if (!window->Create()) {
      delete window;
      return nullptr;
    }
    window->Show();
    m_Instances.insert(window);
    window->AnnounceOpen();
    return window;
  }

  engine::Node* GetRoot() const { return m_Root; }
  const std::string& GetLayoutFile() const { return m_LayoutFile; }

  // The largest local z among the running scene's children (-999999 when it
  // has none or there is no scene).
  static int GetCurrentSceneMaxLocalZOrder();
  // Adds a parentless node to the running scene, centres it in the visible
  // area and puts it above the scene's other children.
  static void SetMaxZOrderInCurrentScene(engine::Node* node);
  void SetOpacityModifyRGB(bool value);

  // Tells the UI trace this window is open; CreateAndShow does it, windows
  // shown another way call it themselves.
  void AnnounceOpen() const { UiTrace::OpenOf(*this); }

  static bool IsOpen(const UiBaseWindow* window);
  static size_t OpenWindowCount();
  // A scene that goes away takes its open windows with it: each registered
  // window shown in that scene is detached and deleted, without its sound.
  static void CloseWindowsIn(const engine::Node* scene);

  // Expires when the window detaches or dies, so work that outlives the
  // window (a rewarded video) can tell it is gone.
  std::weak_ptr<const void> GetLifeToken() const { return m_Life; }

 protected:
  // Keeps a node alive while the window holds it.
  void Retain(engine::Node* node);
  // Binds a widget's click; Detach clears it again. False when the node is
  // not a widget.
  bool BindClick(engine::Node* node, std::function<void()> handler);
  bool BindClick(const std::string& name, std::function<void()> handler);
  engine::Node* Find(const std::string& name) const;
  // Removes this window from the registry and deletes it when registered.
  // The caller must not touch the window afterwards.
  void UnregisterAndDelete();
  void PlayCloseSound() const;

  engine::Node* m_Root = nullptr;
  std::vector<engine::RefPtr<engine::Node>> m_RetainedNodes;
  std::string m_LayoutFile;
  std::string m_CloseButtonName = "btnClose";
  std::string m_CloseSound = "ClosePage";

  static inline std::set<UiBaseWindow*> m_Instances;

 private:
  std::vector<engine::RefPtr<engine::Node>> m_BoundWidgets;
  std::shared_ptr<int> m_Life = std::make_shared<int>(0);
};
