// The hero: falls like a loose block, plays "Hit" when it lands after a real fall, and smiles for a
// second when it picks up a coin.
#pragma once
#include <string>

#include "board/filled_obj_base.h"

namespace engine {
class Animator;
}

class PlayerController : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return FilledObjType::Player; }
    void MoveTo(GridItem* cell) override;
    void StopMove(GridItem* cell) override;

    void PlaySmileAnim();
    void PlayIdleAnim();
    // Smiles for SMILE_TIME; a second coin meanwhile restarts the second.
    void StartSmile();

    void Start() override;

    engine::Animator* anim() const;

    std::string m_Smile = "Smile";
    static constexpr float SMILE_TIME = 1.f;
    // Falls shorter than this are not heard.
    static constexpr float HIT_MIN_TIME = 0.01f;

private:
    engine::Animator* FindAnim();
    engine::Ref<engine::Animator> m_Anim;
};
