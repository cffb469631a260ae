/*
 * Runs the game's audio manager against a backend that records what it is told to play, then
 * checks that record. Each test gets its own empty data folder and a world with one looping music
 * source, so the stored switches start out absent. Tests that need the manager call Restart, which
 * rebuilds it after reloading the preferences, and go on with the pointer it returns. Clips come
 * from the resource registry and make their samples only on demand.
 */
#include "assets/audio_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "board/define.h"
#include "content/sound_synth.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

// A fresh install with the synthesized clips, a recording backend and the scene's one sound emitter.
class Sound : public ::testing::Test {
protected:
    Sound() {
        // The process id and the test name keep tests running in parallel processes out of each
        // other's folders.
        m_Folder =
            std::filesystem::temp_directory_path() / ("qt_sound_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        // The order matters: preferences are reloaded once the data folder is the empty one, and
        // the sounds are registered before the music clip is looked up.
        engine::Storage::SetDataFolder(m_Folder.string());
        engine::PlayerPrefs::Reload();
        engine::Audio::SetBackend(audio);
        RegisterGameSounds();
        source = world.CreateObject("Sound")->AddComponent<engine::AudioSource>();
        source->SetClip(engine::Resources::LoadAsset<engine::AudioClip>(MUSIC_CLIP_PATH));
        source->SetLoop(true);
    }
    ~Sound() override {
        // The members are still alive here, so the backend is detached before audio is released.
        // The folders are reset ahead of the reload so that it no longer reads from the temporary
        // one.
        engine::Audio::SetBackend(nullptr);
        engine::Storage::ResetFolders();
        engine::PlayerPrefs::Reload();
        std::error_code ec;
        // Given an error code, remove_all reports a file system failure there instead of throwing,
        // which would end the program inside a destructor.
        std::filesystem::remove_all(m_Folder, ec);
    }
    // As on the next start of the game.
    AudioMgr* Restart() {
        engine::PlayerPrefs::Reload();
        AudioMgr* mgr = AudioMgr::ResetInstance();
        mgr->Init();
        return mgr;
    }

    std::filesystem::path m_Folder;
    std::shared_ptr<engine::NullAudioBackend> audio = std::make_shared<engine::NullAudioBackend>();
    engine::World world;
    engine::AudioSource* source = nullptr;
};

TEST_F(Sound, ClipsAreDistinctShortAndAudible) {
    for (const char* name : {"Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win"}) {
        auto clip = engine::Resources::LoadAsset<engine::AudioClip>(std::string("Sound/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->duration(), 0.03f) << name;
        EXPECT_LT(clip->duration(), 1.f) << name;
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        // The largest absolute sample has to exceed 0.1 to count as audible and stay within full
        // scale, 1.
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.f) << name;
    }
    EXPECT_GT(engine::Resources::LoadAsset<engine::AudioClip>(MUSIC_CLIP_PATH)->duration(), 5.f);
}

// Synthesizing the clips costs more than the rest of a headless start; with no device to hear them, the
// sounds and the music are played (the backend is told) but never synthesized.
TEST_F(Sound, NothingIsSynthesizedWithoutADevice) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const char* name : {"Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win", "Music"}) {
        clips.push_back(SynthesizeClip(name));
        // The test keeps handles to the clips it registers, so it can ask them later whether
        // samples were made.
        engine::Resources::RegisterAsset(std::string("Sound/") + name, clips.back());
    }
    source->SetClip(clips.back());
    AudioMgr* mgr = Restart();
    for (const char* name : {"Button", "Hit", "Jump", "Pickup_Coin", "Gear", "Win"}) mgr->PlaySound(name);
    mgr->PlayMusic();
    EXPECT_EQ(audio->played().size(), 7u);
    for (const auto& clip : clips) {
        EXPECT_FALSE(clip->samplesMade()) << clip->name();
        EXPECT_GT(clip->duration(), 0.03f) << clip->name() << ": the length is known without the samples";
    }
    // A device asks for the samples: made once, exactly as long as announced.
    const std::vector<float>& first = clips[0]->samples();
    // Adding 0.5 before the cast rounds to the nearest count: a product of 2204.999 gives 2205,
    // where truncation alone would give 2204.
    EXPECT_EQ(first.size(), static_cast<size_t>(clips[0]->duration() * SYNTH_SAMPLE_RATE + 0.5f));
    EXPECT_EQ(&clips[0]->samples(), &first);
    EXPECT_TRUE(clips[0]->samplesMade());
}

TEST_F(Sound, NamesSelectTheirClipsAndUnknownNamesTheCoin) {
    AudioMgr* mgr = Restart();
    for (const char* name : {Define::SOUND_BUTTON, Define::SOUND_HIT, Define::SOUND_JUMP, Define::SOUND_GEAR,
                             Define::SOUND_WIN, Define::SOUND_PICKUP_COIN})
        mgr->PlaySound(name);
    mgr->PlaySound("Explosion");
    mgr->PlaySound("hit");  // names are case-sensitive
    for (const char* name : {"Button", "Hit", "Jump", "Gear", "Win"}) EXPECT_EQ(audio->oneShotCount(name), 1) << name;
    // Three plays: its own name, plus the fallback for "Explosion" and for "hit".
    EXPECT_EQ(audio->oneShotCount("Pickup_Coin"), 3);
}

TEST_F(Sound, SwitchesAreStoredAndReadOnTheNextRun) {
    AudioMgr* mgr = Restart();
    EXPECT_TRUE(mgr->IsSoundEnable());  // first run: nothing stored, both on
    EXPECT_TRUE(mgr->IsMusicEnable());

    mgr->EnableSound(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioMgr::SOUND_ENABLE_KEY), -1);
    mgr = Restart();
    EXPECT_FALSE(mgr->IsSoundEnable());
    EXPECT_TRUE(mgr->IsMusicEnable());
    mgr->PlaySound("Hit");
    EXPECT_EQ(audio->oneShotCount("Hit"), 0);  // effects off even though music is on

    // Only values above zero read as on: 5 and 1 do, 0 and -1 don't. A stored 0 must therefore
    // stay distinct from a missing value, which reads as on.
    for (auto [stored, on] : {std::pair{0, false}, {5, true}, {1, true}, {-1, false}}) {
        engine::PlayerPrefs::SetInt(AudioMgr::MUSIC_ENABLE_KEY, stored);
        EXPECT_EQ(Restart()->IsMusicEnable(), on) << stored;
    }
}

TEST_F(Sound, MusicFollowsItsSwitch) {
    AudioMgr* mgr = Restart();
    mgr->PlayMusic();
    EXPECT_EQ(audio->voiceClip(source->sourceId()), "Music");
    size_t plays = audio->played().size();
    mgr->EnableMusic(true);  // switching on again restarts the tune
    EXPECT_EQ(audio->played().size(), plays + 1);

    mgr->EnableMusic(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioMgr::MUSIC_ENABLE_KEY), -1);
    EXPECT_EQ(audio->voiceClip(source->sourceId()), "");
    // A request for music while the switch is off must leave the voice without a clip.
    mgr->PlayMusic();
    EXPECT_EQ(audio->voiceClip(source->sourceId()), "");
}

}  // namespace
