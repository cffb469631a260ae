/*
 * Removes the logo once it is both dismissed and past its hold, either in Dismiss itself or in a
 * later Update.
 */
#include "ui/logo_panel.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/world.h"

void LogoPanel::Dismiss() {
    m_Dismissed = true;
    if (HoldOver() && IsAlive()) world().Destroy(gameObject());
}

float LogoPanel::StillFor() const { return m_Dismissed ? 0.f : std::numeric_limits<float>::infinity(); }

void LogoPanel::Update() {
    if (m_Dismissed && HoldOver()) world().Destroy(gameObject());
}
