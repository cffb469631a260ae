// What a platform backend provides: the one list of everything the engine expects from the place it
// runs. A backend (backends/sdl, backends/web, backends/headless) fills in each row; nothing above the
// engine learns which platform it runs on.
//
//   canvas     Screen::SetSize(width, height): the drawable size in pixels, when it opens and on every
//              resize; a window or the page's canvas, or a fixed size headless.
//   input      InputState::Queue...(): keys, mouse and touches, queued before the frame that applies
//              them, in the order they came.
//   audio      Audio::SetBackend(an IAudioBackend): one-shots and looping sources; NullAudioBackend
//              where there is no sound device.
//   storage    Storage::SetDataFolder / SetAssetFolder: where progress and preferences are written and
//              the read-only assets are read (the browser mirrors its data folder into IndexedDB).
//   clock      IWindowApp::step(): the seconds of one frame; real time, capped, in a window and a tab,
//              a fixed step headless and under the script harness, so no test sleeps.
//   present    IWindowApp::Render(world) or IFramePainter::Render(world): the world drawn (by the
//              renderers of engine/render) and shown; SaveScreenshot writes the frame as a PNG.
//   lifecycle  AppLifecycle::Pause / Resume / Quit: the app left the screen, came back, or ends.
#pragma once
#include <string>

namespace engine {

class World;

// A window (or an offscreen frame, or the page's canvas) that runs the world's frames and shows them.
class IWindowApp {
public:
    virtual ~IWindowApp() = default;
    // False, with an error in the log, when the window cannot be made.
    virtual bool Open() = 0;
    virtual bool quitRequested() const = 0;
    virtual float step() const = 0;
    // Draws the world into the frame and, in a window, shows it.
    virtual void Render(World& world) = 0;
    // Pump, one frame of the world, render; a window waits for the next frame's time.
    virtual void RunFrame(World& world) = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

// The world drawn into pixels of its own, with no display.
class IFramePainter {
public:
    virtual ~IFramePainter() = default;
    virtual bool ok() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Render(World& world) = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace engine
