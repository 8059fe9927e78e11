/*
 * Connects the settings window's buttons to the windows they open and ties the ad banner to the
 * window's life. Init lets the popup base set up first, binds four buttons, then hands the root to
 * the audio part. Show raises the banner; the close button goes through CloseThen, which calls
 * Detach on its way, so the switches let go of their buttons before the base detaches.
 */
#include "settings/UiSettings.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "services/CtrlAd.h"
#include "services/StatisticalUmeng.h"
#include "services/UiLanguage.h"
#include "settings/UiAbout.h"
#include "settings/UiFeedfack.h"
#include "settings/UiRating.h"
#include "settings/UiSettingsAudio.h"

#include <map>
#include <string>

struct UiSettings::Impl {
  UiSettingsAudio audio;
};

UiSettings::UiSettings() : m_Impl(std::make_unique<Impl>()) {
  m_LayoutFile = "studio/common/ui/settings/settings.csb";
}
// Defined here, where Impl is complete, because unique_ptr must see the whole type to delete it.
UiSettings::~UiSettings() = default;

UiSettings* UiSettings::Open() { return UiBaseWindow::CreateAndShow<UiSettings>(); }

void UiSettings::Init() {
  UiSettingsPopup::Init();
  BindClick("btnContactUs", [this] { OnClickContactUs(); });
  BindClick("btnRate", [this] { OnClickRate(); });
  BindClick("btnLanguage", [this] { OnClickLanguage(); });
  BindClick("btnAbout", [this] { OnClickAbout(); });
  m_Impl->audio.Init(m_Root);
}

void UiSettings::Show() {
  UiSettingsPopup::Show();
  Singleton<CtrlAd>::GetInstance()->ShowBanner();
}

void UiSettings::Detach() {
  m_Impl->audio.Clear();
  UiSettingsPopup::Detach();
}

void UiSettings::OnClickClose() {
  // The work captures nothing from the window, which CloseThen may have deleted by the time the
  // pop-down ends and this runs.
  CloseThen(m_CloseSound, [] { Singleton<CtrlAd>::GetInstance()->HideBanner(); });
}

void UiSettings::OnClickContactUs() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  // The event is sent only when the form was really made.
  if (UiBaseWindow::CreateAndShow<UiFeedfack>())
    Singleton<StatisticalUmeng>::GetInstance()->event("UiFeedfack", std::map<std::string, std::string>{{"Action", "Show"}});
}

void UiSettings::OnClickRate() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  UiBaseWindow::CreateAndShow<UiRating>();
}

void UiSettings::OnClickLanguage() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  UiBaseWindow::CreateAndShow<UiLanguage>();
}

void UiSettings::OnClickAbout() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  UiBaseWindow::CreateAndShow<UiAbout>();
}
