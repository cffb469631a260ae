/*
 * Runs single frames and takes screenshots in two ways. The headless driver ticks the world by a
 * constant step and creates a painter when the first screenshot asks for one; the window driver
 * passes the work on to the window application.
 */
#include "app/frame_driver.h"

#include <filesystem>

#include "engine/backends/sdl_backend.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/world.h"

namespace {
// Screenshots may name a folder that does not exist yet (build/demo/...).
void EnsureParent(const std::string& path) {
    std::error_code ec;
    // A bare file name has an empty parent, and then there is nothing to create.
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}
}  // namespace

// An fps of 0 or less falls back to 60; 50 gives a step of 0.02 seconds.
HeadlessDriver::HeadlessDriver(engine::World& world, int fps)
    : m_World(world), m_Step(1.f / static_cast<float>(fps > 0 ? fps : 60)) {}

// Defined here because the header only declares IFramePainter, and unique_ptr needs the whole type
// to delete it.
HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::Frame() { m_World.Tick(m_Step); }

bool HeadlessDriver::Screenshot(const std::string& path) {
    if (!m_Renderer) {
        std::string why;
        const engine::SdlBackend* sdl = engine::LoadSdlBackend(&why);
        if (!sdl) {
            engine::Logger::Error("Cannot draw a screenshot: " + why);
            return false;
        }
        m_Renderer = sdl->makePainter(engine::Screen::width(), engine::Screen::height());
    }
    if (!m_Renderer->ok()) {
        engine::Logger::Error("Cannot draw a screenshot: no software renderer");
        return false;
    }
    // The painter is kept between screenshots, so it has to follow a changed screen size.
    if (m_Renderer->width() != engine::Screen::width() || m_Renderer->height() != engine::Screen::height())
        m_Renderer->Resize(engine::Screen::width(), engine::Screen::height());
    m_Renderer->Render(m_World);
    EnsureParent(path);
    return m_Renderer->SaveScreenshot(path);
}

void WindowDriver::Frame() { m_App.RunFrame(m_World); }

bool WindowDriver::Screenshot(const std::string& path) {
    // Draw the world as it is now, so that a screenshot right after a command shows its effect.
    m_App.Render(m_World);
    EnsureParent(path);
    return m_App.SaveScreenshot(path);
}

bool WindowDriver::quitRequested() const { return m_App.quitRequested(); }

float WindowDriver::step() const { return m_App.step(); }
