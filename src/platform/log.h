#pragma once

#include <string>
#include <string_view>
#include <vector>

// The diagnostic log (spdlog underneath). Diagnostic output never changes behaviour.
namespace stackmate::platform {

// Debug: routine lines (such as the computer players' timing), shown only when the log is
// verbose. Error is kept for real failures.
enum class LogLevel { Debug, Info, Warning, Error };

void LogDebug(std::string_view text);
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

// Collects every line logged while it lives, for tests that assert on diagnostics.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    // The lines of `level` that contain `fragment`.
    size_t Count(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    friend void Log(LogLevel, std::string_view);
    std::vector<Line> lines_;
    LogCapture* previous_;
};

void Log(LogLevel level, std::string_view text);

// The programs' `--verbose`: debug lines are written too (on stderr, like the rest of the log).
// Captured lines are kept at every level either way.
void SetVerboseLog(bool verbose);
bool IsVerboseLog();

}  // namespace stackmate::platform
