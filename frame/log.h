// The game's logger: three levels over the engine log, the caller's text passed on unchanged.
#pragma once
#include <string_view>

#include "engine/log.h"

namespace GameFrame {

class Log {
public:
    static void i(std::string_view content) { engine::Logger::Info(content); }
    static void w(std::string_view content) { engine::Logger::Warn(content); }
    static void e(std::string_view content) { engine::Logger::Error(content); }
};

}  // namespace GameFrame
