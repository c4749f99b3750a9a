/*
 * Routes each line either to the innermost living capture or to a spdlog logger on stderr.
 * Captures form a stack through `previous_`, so they must be destroyed in the reverse order of
 * their creation, as nested scopes do.
 */
#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace stackmate::platform {
namespace {
LogCapture* activeCapture = nullptr;
bool verboseLog = false;

// The diagnostic log writes to stderr, so that a program's own output stays clean.
spdlog::logger& Logger() {
    // Made once, at the first line that is really written; spdlog throws if a logger name is
    // registered twice.
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("stackmate");
        // spdlog's default level, info, would drop debug lines even when the log is verbose.
        made->set_level(spdlog::level::debug);
        made->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v");
        return made;
    }();
    return *logger;
}
}  // namespace

void SetVerboseLog(bool verbose) {
    verboseLog = verbose;
}
bool IsVerboseLog() {
    return verboseLog;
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
    // The empty fragment is found in every text, so the level alone decides.
    return Count(level, "");
}

size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    size_t n = 0;
    for (const Line& line : lines_)
        n += line.level == level && line.text.find(fragment) != std::string::npos;
    return n;
}

void Log(LogLevel level, std::string_view text) {
    // Outer captures do not get the line, and nothing reaches stderr.
    if (activeCapture) {
        activeCapture->lines_.push_back({level, std::string(text)});
        return;
    }
    switch (level) {
        case LogLevel::Debug:
            // The text is passed as an argument, not as the format, so braces in a message are
            // printed as they are.
            if (verboseLog) Logger().debug("{}", text);
            break;
        case LogLevel::Info:
            Logger().info("{}", text);
            break;
        case LogLevel::Warning:
            Logger().warn("{}", text);
            break;
        case LogLevel::Error:
            Logger().error("{}", text);
            break;
    }
}

void LogDebug(std::string_view text) {
    Log(LogLevel::Debug, text);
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
