/*
 * Closes the panel through the panel manager by its own identifier.
 */
#include "ui/panel_base.h"

#include "ui/ui_mgr.h"

void PanelBase::CloseSelfPanel() { UIMgr::Instance()->ClosePanel(m_UIId); }
