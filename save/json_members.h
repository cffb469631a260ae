// Reading one member of a persisted record: an absent member keeps the constructor's value, a member of
// the wrong kind throws (the loader turns that into a fresh record).
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace JsonMembers {

inline void RequireObject(const nlohmann::ordered_json& j, const char* typeName) {
    if (!j.is_object()) throw std::invalid_argument(std::string("Expected a JSON object for ") + typeName);
}

template <class V>
void Read(const nlohmann::ordered_json& j, const char* name, V& out) {
    auto it = j.find(name);
    if (it != j.end()) it->get_to(out);
}

}  // namespace JsonMembers
