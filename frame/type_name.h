// Type names for messages, object names and file names. C++ has no reflection, so a class may give its
// dotted full name itself as `static constexpr const char* FULL_NAME`; otherwise the compiler's name is
// used, with "::" written as ".", e.g. "GameFrame.GameObjectPoolMgr".
#pragma once
#include <string>
#include <typeinfo>

namespace GameFrame {

// The compiler's readable name of a type, e.g. "GameFrame::EventSystem".
std::string DemangledName(const std::type_info& type);
// "GameFrame::EventSystem" -> "GameFrame.EventSystem".
std::string DottedName(const std::type_info& type);
// The last part only: "GameFrame::EventSystem" -> "EventSystem".
std::string ShortName(const std::type_info& type);

template <class T>
concept HasFullName = requires {
    { T::FULL_NAME } -> std::convertible_to<const char*>;
};

template <class T>
std::string FullTypeName() {
    if constexpr (HasFullName<T>)
        return T::FULL_NAME;
    else
        return DottedName(typeid(T));
}

}  // namespace GameFrame
