// What runs the game's frames: headless at a fixed step, or in a window in real time. The script
// harness and the program's main loop drive the game through it and never care which one it is.
#pragma once
#include <memory>
#include <string>

namespace engine {
class World;
class IWindowApp;
class IFramePainter;
}  // namespace engine

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // One frame of the game (and, in a window, its picture and the wait for the next one).
    virtual void Frame() = 0;
    // A PNG of the current frame; false (with the reason in the log) when it could not be written.
    virtual bool Screenshot(const std::string& path) = 0;
    // The player closed the window.
    virtual bool quitRequested() const { return false; }
    virtual float step() const = 0;
};

// Fixed steps on the virtual clock, as fast as the machine goes. Frames are drawn only for screenshots.
class HeadlessDriver : public FrameDriver {
public:
    HeadlessDriver(engine::World& world, int fps);
    ~HeadlessDriver() override;
    void Frame() override;
    bool Screenshot(const std::string& path) override;
    float step() const override { return m_Step; }

private:
    engine::World& m_World;
    float m_Step;
    std::unique_ptr<engine::IFramePainter> m_Renderer;
};

// The SDL window (or its offscreen frame): events in, one frame, the picture out.
class WindowDriver : public FrameDriver {
public:
    WindowDriver(engine::World& world, engine::IWindowApp& app) : m_World(world), m_App(app) {}
    void Frame() override;
    bool Screenshot(const std::string& path) override;
    bool quitRequested() const override;
    float step() const override;

private:
    engine::World& m_World;
    engine::IWindowApp& m_App;
};
