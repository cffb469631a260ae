// The logo screen that covers the game while the tables load. It stands in the start scene (the panel
// manager never lists it); the first opening of the level selection removes it.
#pragma once
#include "ui/panel_base.h"

class LogoPanel : public PanelBase {
public:
    LogoPanel() : PanelBase(UIId::LogoPanel) {}
};
