// The circle-wipe cover: an image drawn with the "UI/UIClipImage" shader, transparent inside a circle
// whose radius shrinks from the screen height to nothing (the screen is covered: the caller is told)
// and then grows past the screen height again, when the wipe panel closes itself. With reduced motion
// the same cover fades in over FADE_TIME, calls back, and fades out again: no circle moves.
#pragma once
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/material.h"

namespace engine {
class RectTransform;
}

class UIClipImage : public engine::Component {
public:
    static constexpr const char* SHADER_NAME = "UI/UIClipImage";
    // The radius below which the screen counts as covered.
    static constexpr float COVERED_RADIUS = 10;
    // Each half of the reduced-motion fade, in seconds.
    static constexpr float FADE_TIME = 0.2f;

    void Awake() override;
    void Update() override;
    // The wipe moves every frame while it shows.
    float StillFor() const override;

    // Starts a wipe closing on the centre of `target`. Without the shader the wipe cannot be drawn; it
    // then still calls back and closes in the next frame, so a screen change never hangs.
    void ShowClip(engine::RectTransform* target, engine::Vec3 offset, std::function<void()> callback);

    const std::shared_ptr<engine::Material>& material() const { return m_Material; }
    float maxValue() const { return m_MaxValue; }
    float current() const { return m_Current; }
    engine::Vec4 center() const { return m_Center; }
    bool isShowing() const { return m_IsShowing; }
    bool isInPhaseOne() const { return m_IsInPhaseOne; }
    // The opening circle has passed every corner of the screen: what lies under it can be seen, so from
    // this frame on the cover takes no hits and the board takes swipes and keys, though the circle still
    // grows a little before the panel closes.
    bool isUncovered() const { return m_IsShowing && m_Uncovered; }
    bool isFading() const { return m_IsFading; }

private:
    void Finish();
    void UpdateFade(float dt);
    void SetCoverAlpha(float alpha);
    void MarkUncovered();

    std::shared_ptr<engine::Material> m_Material;
    float m_MaxValue = 0;
    engine::Vec4 m_Center;
    float m_Current = 0;
    bool m_IsShowing = false;
    bool m_IsInPhaseOne = true;
    bool m_Uncovered = false;
    // Screen distance from the circle's centre to the farthest corner.
    float m_UncoverRadius = 0;
    std::function<void()> m_Action;
    engine::Vec2 m_Corners[4];
    // The reduced-motion form of this wipe: time into the current half and the cover's own colour.
    bool m_IsFading = false;
    float m_FadeTime = 0;
    engine::Color m_CoverColor;
};
