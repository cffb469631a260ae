/*
 * Frames tick the world without drawing it, so a screenshot renders the current state before
 * saving it.
 */
#include "app/web/web_frame_driver.h"

#include "engine/backends/web/web_app.h"
#include "engine/world.h"

void WebFrameDriver::Frame() { m_World.Tick(m_App.step()); }

bool WebFrameDriver::Screenshot(const std::string& path) {
    m_App.Render(m_World);
    return m_App.SaveScreenshot(m_World, path);
}

float WebFrameDriver::step() const { return m_App.step(); }
