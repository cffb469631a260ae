// One table of member names per enumeration, shared by parsing and printing. Each enumeration of the
// game specialises EnumNames next to its declaration:
//
//   template <> struct GameFrame::EnumNames<LevelMode> {
//       static constexpr GameFrame::EnumEntry<LevelMode> entries[] = {
//           {LevelMode::Escape, "Escape"}, {LevelMode::Collect, "Collect"}};
//   };
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace GameFrame {

template <class T>
struct EnumEntry {
    T value;
    std::string_view name;
};

template <class T>
struct EnumNames;  // no names known unless specialised

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires {
    EnumNames<T>::entries;
};

// The member's name; the decimal value for a value that names no member (or an enumeration without
// a name table).
template <class T>
requires std::is_enum_v<T> std::string EnumToString(T value) {
    if constexpr (HasEnumNames<T>) {
        for (const auto& entry : EnumNames<T>::entries)
            if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
}

// The text of an event or state key: an enumeration member's name, or an integer's decimal text.
template <class K>
requires std::is_enum_v<K> || std::is_integral_v<K> std::string KeyText(K key) {
    if constexpr (std::is_enum_v<K>)
        return EnumToString(key);
    else
        return std::to_string(static_cast<long long>(key));
}

template <class K>
requires std::is_enum_v<K> || std::is_integral_v<K>
constexpr int KeyToInt(K key) { return static_cast<int>(key); }

}  // namespace GameFrame
