// The exit. Its cell records it but reads as free, so pieces may fall into it; whatever the fall sends
// through it is swallowed when it arrives (Grid::OnFilledObjEnterDoor), and a hero's arrival is when the
// pass the rules decided is shown. Each arrival opens the door for another second; its glowing side
// pulses between two greens all the while.
#pragma once
#include <string>

#include "board/filled_obj_base.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

class Door : public FilledObjBase {
public:
    void SetGridItem(GridItem* cell) override { FilledObjBase::SetGridItem(cell); }
    FilledObjType GetFilledObjType() const override { return FilledObjType::Door; }

    void ShowOpenAnim();
    void ShowCloseAnim();

    void Start() override;
    void Update() override;
    // Open, until it closes again; its glow is a tween of its own.
    float StillFor() const override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool isOpen() const { return m_IsOpen; }
    float openTime() const { return m_OpenTime; }

    // Found on the door's children when the template leaves them unset.
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::SpriteRenderer> m_GreenSide;
    std::string m_Open = "Open";
    bool m_IsOpen = false;
    float m_OpenTime = 0;
    float m_OpenMaxTime = 1;
    engine::Color m_EndColor{0.f, 0.68235296f, 0.09803922f, 1.f};

    static constexpr const char* GREEN_SIDE_NAME = "GreenSide";
    static constexpr float GLOW_STEP_TIME = 1.f;
    // How often the glow shows its new colour.
    static constexpr float GLOW_FRAME_TIME = 0.1f;

private:
    void FindParts();
};
