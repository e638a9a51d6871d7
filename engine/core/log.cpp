/*
 * Carries each log message to up to four places: an in-memory capture, stdout or stderr, and an
 * optional file. State() owns the level, the file and the capture for the whole process. The
 * templates in the header format the text and call Write, which captures first, then filters by
 * level, then prints.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    std::ofstream file;
    std::string captured;
    // Runs once, on the first use of State(). The match is exact and lower case; any other value
    // leaves Info in place, and a later SetLevel overrides it.
    LogState() {
        if (const char* env = std::getenv("TOLVAR_LOG_LEVEL")) {
            if (!std::strcmp(env, "debug"))
                level = LogLevel::Debug;
            else if (!std::strcmp(env, "warning"))
                level = LogLevel::Warning;
            else if (!std::strcmp(env, "error"))
                level = LogLevel::Error;
            else if (!std::strcmp(env, "off"))
                level = LogLevel::Off;
        }
    }
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

// Append mode keeps what the file already holds. An empty path just closes the current file.
void Log::SetFile(const std::string& path) {
    auto& s = State();
    if (s.file.is_open())
        s.file.close();
    if (!path.empty())
        s.file.open(path, std::ios::app);
}

const std::string& Log::Captured() {
    return State().captured;
}
void Log::ClearCaptured() {
    State().captured.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Capture comes before the level check, so warnings and errors are kept even at LogLevel::Off.
    // Emit lets them through for the same reason.
    if (level >= LogLevel::Warning) {
        // Past 1 MiB the whole capture is dropped, not just its oldest lines. The size is tested
        // before appending, so it can exceed the limit by one message.
        if (s.captured.size() > (1u << 20))
            s.captured.clear();
        s.captured.append(Tag(level)).append(": ").append(message).append("\n");
    }
    if (level < s.level)
        return;
    std::FILE* stream = level >= LogLevel::Warning ? stderr : stdout;
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stream, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
    if (s.file.is_open()) {
        s.file << '[' << Tag(level) << "] " << message << '\n';
        s.file.flush();
    }
}

}  // namespace Engine
