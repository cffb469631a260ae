// The page's test interface (window.quarterturn in page/main.js): the script harness's lines and
// dumps, run against the live game in the tab, and the moment the level selection takes input.
#pragma once

namespace engine {
class World;
class WebApp;
}  // namespace engine

class WebHarness {
public:
    static void Attach(engine::World& world, engine::WebApp& app);
    // After every frame: tells the page once that the first screen takes input.
    static void AfterFrame();
};
