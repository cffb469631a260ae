/*
 * Converts ads settings between their text form and the struct. Parse runs ParseItems, which
 * splits the text at commas and hands each value to a helper for its key, then tidies the error
 * message. The helpers share one contract: on success they fill out and return true, otherwise
 * they fill error and leave out alone.
 */
#include "sdk/ads_settings.h"

#include <charconv>
#include <cmath>
#include <set>

#include "frame/string_helper.h"

namespace GameSDK {

namespace {

// The key is passed in only for the message, since two settings share this parser. Matching is
// exact, so "Ready" is refused.
bool ParseReady(std::string_view key, std::string_view value, bool& out, std::string& error) {
    if (value == "ready") {
        out = true;
        return true;
    }
    if (value == "none") {
        out = false;
        return true;
    }
    error = "ads settings: " + std::string(key) + " must be ready or none, not '" + std::string(value) + "'";
    return false;
}

bool ParseOutcome(std::string_view value, ShowOutcome& out, std::string& error) {
    // Compares against the names ToString writes, so both directions keep the same spelling.
    for (ShowOutcome o : {ShowOutcome::Failed, ShowOutcome::Skipped, ShowOutcome::Finished})
        if (value == ShowOutcomeName(o)) {
            out = o;
            return true;
        }
    error = "ads settings: outcome must be failed, skipped or finished, not '" + std::string(value) + "'";
    return false;
}

bool ParseSeconds(std::string_view value, float& out, std::string& error) {
    std::optional<float> parsed = GameFrame::ParseNumber<float>(value);
    // The -1 only gives the variable a value when parsing failed; the test below refuses both that
    // and a negative number, while 0 is accepted.
    float seconds = parsed.value_or(-1.f);
    if (!parsed || seconds < 0) {
        error = "ads settings: duration must be a number of seconds, 0 or more, not '" + std::string(value) + "'";
        return false;
    }
    out = seconds;
    return true;
}

}  // namespace

const char* ShowOutcomeName(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Failed:
            return "failed";
        case ShowOutcome::Skipped:
            return "skipped";
        case ShowOutcome::Finished:
            return "finished";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

std::optional<AdsSettings> AdsSettings::Parse(std::string_view text, std::string& error, const AdsSettings& base) {
    std::optional<AdsSettings> result = ParseItems(text, error, base);
    // The reason quotes the text, which may hold a line break: the message stays one line.
    error = GameFrame::StringHelper::OneLine(std::move(error));
    return result;
}

std::optional<AdsSettings> AdsSettings::ParseItems(std::string_view text, std::string& error, const AdsSettings& base) {
    using GameFrame::StringHelper;
    // Works on a copy: keys not named keep their base values, and a bad item late in the text
    // leaves base untouched.
    AdsSettings result = base;
    if (StringHelper::Trim(text).empty()) {
        error = "ads settings: empty (expected e.g. reward=ready,interstitial=none,outcome=skipped)";
        return std::nullopt;
    }
    // Owns its strings; std::less<> also allows lookup by string_view without a copy.
    std::set<std::string, std::less<>> seen;
    size_t start = 0;
    // The bound is inclusive so that an empty item after a trailing comma is still seen:
    // "reward=none," has 12 characters, the second round starts at 12, and the empty item is
    // refused.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view item =
            StringHelper::Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        // After the last item start goes one past the size, which ends the loop.
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        // Splits at the first '=', so in "outcome=a=b" the value is "a=b" and is refused.
        size_t eq = item.find('=');
        if (item.empty() || eq == std::string_view::npos) {
            error = "ads settings: expected key=value, got '" + std::string(item) + "'";
            return std::nullopt;
        }
        std::string_view key = StringHelper::Trim(item.substr(0, eq));
        std::string_view value = StringHelper::Trim(item.substr(eq + 1));
        // Checked before the value is parsed, so a repeated key is refused even with the same
        // value.
        if (!seen.insert(std::string(key)).second) {
            error = "ads settings: " + std::string(key) + " given twice";
            return std::nullopt;
        }
        bool ok;
        if (key == "reward")
            ok = ParseReady(key, value, result.rewardReady, error);
        else if (key == "interstitial")
            ok = ParseReady(key, value, result.interstitialReady, error);
        else if (key == "outcome")
            ok = ParseOutcome(value, result.outcome, error);
        else if (key == "duration")
            ok = ParseSeconds(value, result.duration, error);
        else {
            error =
                "ads settings: unknown key '" + std::string(key) + "' (known: reward, interstitial, outcome, duration)";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    return result;
}

std::string AdsSettings::ToString() const {
    // Writes all four keys, so parsing the result does not depend on the base. The defaults give
    // "reward=ready,interstitial=ready,outcome=finished,duration=3".
    return std::string("reward=") + (rewardReady ? "ready" : "none") +
           ",interstitial=" + (interstitialReady ? "ready" : "none") + ",outcome=" + ShowOutcomeName(outcome) +
           ",duration=" + fmt::format("{}", duration);
}

}  // namespace GameSDK
