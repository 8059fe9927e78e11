/*
 * Plays one timeline clip when the window is shown and another when it closes. A registered window
 * is deleted while the closing clip still runs, and the clip's end callback takes the root out of
 * the scene. A null timeline selects the plain close without animation.
 */
#include "app/UiBaseAnimatedShow.h"

#include "common/InformationBox.h"
#include "engine/CSLoader.h"

UiBaseAnimatedShow::~UiBaseAnimatedShow() = default;

void UiBaseAnimatedShow::Show() {
  if (!m_Root) return;
  SetMaxZOrderInCurrentScene(m_Root);
  m_Timeline = engine::CSLoader::createTimeline(m_LayoutFile);
  if (!m_Timeline) {
    InformationBox::Show("window timeline missing: " + m_LayoutFile);
    return;
  }
  m_Root->runAction(m_Timeline.get());
  m_Timeline->play(m_ShowClipName, false);
}

void UiBaseAnimatedShow::OnClickClose() {
  if (!m_Root) return;
  if (!m_Timeline) {
    // Shown without its timeline (reported then): close like a plain window.
    UiBaseWindow::OnClickClose();
    return;
  }
  // Copied to a local because Detach clears m_Root and the callback may run after the window is
  // deleted.
  engine::Node* root = m_Root;
  if (m_Timeline->isAnimationInfoExists(m_CloseClipName)) {
    m_Timeline->setAnimationEndCallFunc(m_CloseClipName, [root] { root->removeFromParent(); });
    m_Timeline->play(m_CloseClipName, false);
  } else {
    // Without a close clip the window could never go away.
    root->removeFromParent();
  }
  PlayCloseSound();
  Detach();
  UnregisterAndDelete();
}

void UiBaseAnimatedShow::Detach() {
  m_Timeline = nullptr;
  UiBaseWindow::Detach();
}
