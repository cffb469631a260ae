// The one reading of a number written as text, used by every reader of the game's input: table cells,
// layouts, the stored settings, the command line, scripts and the ads text. Surrounding white space is
// ignored; then one optional sign, then digits (for a real number also a fraction and an exponent) and
// nothing else. The value must fit the type: "+-1", "12abc", "0x10", "inf" and, for a float, "1e40"
// are not numbers.
#pragma once
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace GameFrame {

template <class N>
requires std::is_arithmetic_v<N> &&(!std::is_same_v<N, bool>)std::optional<N> ParseNumber(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // After the sign a digit (or a real number's point) must follow: no second sign, no "inf" or "nan".
    if (text.empty() ||
        !((text.front() >= '0' && text.front() <= '9') || (std::is_floating_point_v<N> && text.front() == '.')))
        return std::nullopt;
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<N>) {
        N value{};
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
        return negative ? -value : value;
    } else {
        // Read without the sign, so that the most negative value of a type reads too.
        unsigned long long magnitude = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, magnitude);
        if (ec != std::errc() || ptr != end) return std::nullopt;
        using Limits = std::numeric_limits<N>;
        if (negative) {
            if constexpr (std::is_unsigned_v<N>) {
                if (magnitude != 0) return std::nullopt;
                return N{0};
            } else {
                const unsigned long long most = static_cast<unsigned long long>(-(Limits::min() + 1)) + 1;
                if (magnitude > most) return std::nullopt;
                return magnitude == most ? Limits::min() : static_cast<N>(-static_cast<long long>(magnitude));
            }
        }
        if (magnitude > static_cast<unsigned long long>(Limits::max())) return std::nullopt;
        return static_cast<N>(magnitude);
    }
}

// The number into `out` when it reads and lies in [lo, hi]; false (and `out` left alone) otherwise.
template <class N>
bool ParseNumberIn(std::string_view text, std::type_identity_t<N> lo, std::type_identity_t<N> hi, N& out) {
    std::optional<N> v = ParseNumber<N>(text);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

}  // namespace GameFrame
