#include "ui/logo_panel.h"

#include "engine/game_object.h"
#include "engine/world.h"

void LogoPanel::Dismiss() {
    m_Dismissed = true;
    if (HoldOver() && IsAlive()) world().Destroy(gameObject());
}

void LogoPanel::Update() {
    if (m_Dismissed && HoldOver()) world().Destroy(gameObject());
}
