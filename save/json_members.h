// Reading one member of a persisted record: an absent member keeps the constructor's value, a member of
// the wrong kind throws (the loader turns that into a fresh record).
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace JsonMembers {

inline void RequireObject(const nlohmann::ordered_json& j, const char* typeName) {
    if (!j.is_object()) throw std::invalid_argument(std::string("Expected a JSON object for ") + typeName);
}

// A number read into an integer member must fit it: a damaged or edited file may hold 1e20 or
// 4294967299, which would otherwise wrap or be undefined on conversion.
template <class V>
void CheckRange(const nlohmann::ordered_json& value, const char* name) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
        using Limits = std::numeric_limits<V>;
        bool fits = true;
        if (value.is_number_float()) {
            double d = value.get<double>();
            fits = std::isfinite(d) && d >= static_cast<double>(Limits::min()) &&
                   d < static_cast<double>(Limits::max()) + 1.0;
        } else if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        } else if (value.is_number_integer()) {
            int64_t i = value.get<int64_t>();
            fits = i >= static_cast<int64_t>(Limits::min()) &&
                   (i < 0 || static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max()));
        }
        if (!fits) throw std::out_of_range(std::string("The number of ") + name + " is out of range");
    }
}

template <class V>
void Read(const nlohmann::ordered_json& j, const char* name, V& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    CheckRange<V>(*it, name);
    it->get_to(out);
}

// A number member read into [lo, hi]: any JSON number is taken, one outside the range (or beyond what an
// int holds) becomes the nearest end. True when it had to be moved, so the caller can warn and mark the
// record for a rewrite. Anything but a number still throws, like Read.
inline bool ReadClamped(const nlohmann::ordered_json& j, const char* name, int& out, int lo, int hi) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    if (!it->is_number()) throw std::invalid_argument(std::string("The member ") + name + " is not a number");
    long double value = it->is_number_float()      ? static_cast<long double>(it->get<double>())
                        : it->is_number_unsigned() ? static_cast<long double>(it->get<uint64_t>())
                                                   : static_cast<long double>(it->get<int64_t>());
    if (std::isnan(value)) throw std::invalid_argument(std::string("The member ") + name + " is not a number");
    if (value < lo) {
        out = lo;
        return true;
    }
    if (value > hi) {
        out = hi;
        return true;
    }
    out = static_cast<int>(value);
    return false;
}

}  // namespace JsonMembers
