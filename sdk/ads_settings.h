// Settings of the stand-in ads service, written as text so that the command line (--ads) and the
// script harness (ads ...) can set them: "reward=ready,interstitial=none,outcome=skipped,duration=3".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads_listener.h"

namespace GameSDK {

struct AdsSettings {
    bool rewardReady = true;
    bool interstitialReady = true;
    // How every shown ad ends when it runs out (the overlay's skip button ends it as Skipped).
    ShowOutcome outcome = ShowOutcome::Finished;
    // Seconds of game time an ad runs.
    float duration = 3.f;

    // Applies the comma-separated key=value items of text on top of base. Keys: reward and
    // interstitial (ready|none), outcome (failed|skipped|finished), duration (seconds, 0 or more).
    // On a bad item returns nothing and fills error with a one-line reason.
    static std::optional<AdsSettings> Parse(std::string_view text, std::string& error, const AdsSettings& base);
    static std::optional<AdsSettings> Parse(std::string_view text, std::string& error) {
        return Parse(text, error, AdsSettings{});
    }
    // The settings written back in the same form.
    std::string ToString() const;

private:
    static std::optional<AdsSettings> ParseItems(std::string_view text, std::string& error, const AdsSettings& base);
};

const char* ShowOutcomeName(ShowOutcome outcome);

}  // namespace GameSDK
