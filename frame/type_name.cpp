/*
 * Turns a std::type_info into readable text. DemangledName produces the C++ name, and DottedName
 * and ShortName each rework that result.
 */
#include "frame/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace GameFrame {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
    // fails, the raw type.name() is returned instead.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::string DottedName(const std::type_info& type) {
    std::string name = DemangledName(type);
    // A file-local class reads as if it had no namespace of its own.
    for (size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;)
        name.erase(at, sizeof("(anonymous namespace)::") - 1);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Both colons become one dot, so the second is skipped: "A::B" gives "A.B".
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortName(const std::type_info& type) {
    std::string name = DemangledName(type);
    // Skip template arguments when looking for the last scope separator.
    int depth = 0;
    // Ends up just after the last "::" outside angle brackets, so "A::B<C::D>" gives "B<C::D>".
    // Without such a separator it stays 0 and the whole name is returned.
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        if (ch == '<')
            ++depth;
        else if (ch == '>')
            --depth;
        else if (depth == 0 && ch == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

}  // namespace GameFrame
