// Text helpers: parsing an enumeration member from its name or value, and positional "{0}" formatting.
#pragma once
#include <fmt/format.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "frame/enum_names.h"
#include "frame/number_text.h"
#include "frame/quoted.h"
#include "frame/type_name.h"

namespace GameFrame {

class StringHelper {
public:
    // The member of T named `str` (case-sensitive), or whose value is the decimal integer `str`;
    // surrounding white space is ignored. Anything else throws std::invalid_argument.
    template <class T>
    requires HasEnumNames<T>
    static T ParseStringToEnum(std::string_view str) {
        std::string_view text = Trim(str);
        for (const auto& entry : EnumNames<T>::entries)
            if (entry.name == text) return entry.value;
        long long number = 0;
        if (ParseDecimal(text, number)) {
            for (const auto& entry : EnumNames<T>::entries)
                if (static_cast<long long>(entry.value) == number) return entry.value;
        }
        throw std::invalid_argument("Requested value '" + std::string(str) + "' was not found in " + FullTypeName<T>() +
                                    ".");
    }

    // "{0} of {1}" style formatting; a malformed pattern throws fmt::format_error.
    template <class... Args>
    static std::string Format(std::string_view pattern, Args&&... args) {
        return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
    }

    // A message that quotes outside input, as one line with its control bytes escaped (frame/quoted.h).
    static std::string OneLine(std::string_view text) { return Quoted(text, QUOTED_BYTES * 2); }

    static std::string_view Trim(std::string_view text) {
        constexpr std::string_view space = " \t\r\n\v\f";
        size_t first = text.find_first_not_of(space);
        if (first == std::string_view::npos) return {};
        size_t last = text.find_last_not_of(space);
        return text.substr(first, last - first + 1);
    }

    // A whole decimal integer (the game's one number reading, frame/number_text.h); false for anything else.
    static bool ParseDecimal(std::string_view text, long long& out) {
        std::optional<long long> number = ParseNumber<long long>(text);
        if (number) out = *number;
        return number.has_value();
    }
};

}  // namespace GameFrame
