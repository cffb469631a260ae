// Frames run by the script harness inside the page: fixed steps on the game's clock, as headless,
// between the browser's own animation frames. The picture is drawn for screenshots and when a
// script is done, not for every scripted frame.
#pragma once
#include "app/frame_driver.h"

namespace engine {
class WebApp;
}

class WebFrameDriver : public FrameDriver {
public:
    WebFrameDriver(engine::World& world, engine::WebApp& app) : m_World(world), m_App(app) {}
    void Frame() override;
    bool Screenshot(const std::string& path) override;
    float step() const override;

private:
    engine::World& m_World;
    engine::WebApp& m_App;
};
