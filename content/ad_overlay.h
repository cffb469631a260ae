// What the player sees while the ads stand-in shows an ad: a full-screen dark page above every panel
// with the placement, a countdown and a skip button. It is built when an ad starts and taken down when
// the ad ends; the outcome is whatever the service is configured for (skip ends it as skipped).
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AdOverlay : public engine::Component {
public:
    // Above the circle wipe (100) and every panel.
    static constexpr int SORTING_ORDER = 1000;
    static constexpr const char* SKIP_BUTTON_NAME = "m_SkipAdBtn";

    void LateUpdate() override;
    // Busy while an ad is up (its countdown) or its page is still to be taken down.
    float StillFor() const override;
    void OnDestroy() override;

    bool isShown() const { return static_cast<bool>(m_Page); }
    // The countdown as shown, e.g. "Ad ends in 3".
    std::string countdownText() const;

private:
    void Build();
    void TakeDown();

    engine::Ref<engine::GameObject> m_Page;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::Text> m_Title;
};
