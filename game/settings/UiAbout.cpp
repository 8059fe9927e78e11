/*
 * Supplies the layout and the opener; the base classes do the rest.
 */
#include "settings/UiAbout.h"

UiAbout::UiAbout() { m_LayoutFile = "studio/common/ui/about/about.csb"; }
UiAbout::~UiAbout() = default;

UiAbout* UiAbout::Open() { return UiBaseWindow::CreateAndShow<UiAbout>(); }
