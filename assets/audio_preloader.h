// The game's six sound effects, loaded once by resource path and looked up by sound name.
#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

class AudioPreloader {
public:
    // Loads every clip; a path that holds no clip leaves its field empty.
    void StartPreload();
    // The clip of a sound name; any name that is not one of the others selects the coin sound.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& name) const;

    static constexpr const char* PATH_BUTTON = "Sound/Button";
    static constexpr const char* PATH_HIT = "Sound/Hit";
    static constexpr const char* PATH_JUMP = "Sound/Jump";
    static constexpr const char* PATH_PICKUP_COIN = "Sound/Pickup_Coin";
    static constexpr const char* PATH_GEAR = "Sound/Gear";
    static constexpr const char* PATH_WIN = "Sound/Win";

private:
    std::shared_ptr<engine::AudioClip> m_SoundButton;
    std::shared_ptr<engine::AudioClip> m_SoundHit;
    std::shared_ptr<engine::AudioClip> m_SoundJump;
    std::shared_ptr<engine::AudioClip> m_SoundPickUpCoin;
    std::shared_ptr<engine::AudioClip> m_SoundGear;
    std::shared_ptr<engine::AudioClip> m_SoundWin;
};
