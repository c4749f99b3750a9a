#include "platform/log.h"

#include <spdlog/spdlog.h>

namespace stackmate::platform {
namespace {
LogCapture* activeCapture = nullptr;
}

LogCapture::LogCapture() : previous_(activeCapture) {
    activeCapture = this;
}
LogCapture::~LogCapture() {
    activeCapture = previous_;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const Line& line : lines_)
        n += line.level == level;
    return n;
}

void Log(LogLevel level, std::string_view text) {
    if (activeCapture) {
        activeCapture->lines_.push_back({level, std::string(text)});
        return;
    }
    switch (level) {
        case LogLevel::Info:
            spdlog::info("{}", text);
            break;
        case LogLevel::Warning:
            spdlog::warn("{}", text);
            break;
        case LogLevel::Error:
            spdlog::error("{}", text);
            break;
    }
}

void LogInfo(std::string_view text) {
    Log(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    Log(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    Log(LogLevel::Error, text);
}

}  // namespace stackmate::platform
