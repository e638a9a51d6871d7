#pragma once
// The one logger: levels, console and an optional file. Messages are built from any
// streamable arguments: Log::Error("Pool ", name, " not found").
#include <sstream>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Also append every message to this file (empty: console only).
    static void SetFile(const std::string& path);
    // Tests read what was logged: every message at warning or above is kept here too.
    static const std::string& Captured();
    static void ClearCaptured();

    static void Write(LogLevel level, std::string_view message);

    template <class... Args>
    static void Debug(const Args&... args) {
        Emit(LogLevel::Debug, args...);
    }
    template <class... Args>
    static void Info(const Args&... args) {
        Emit(LogLevel::Info, args...);
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Emit(LogLevel::Warning, args...);
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Emit(LogLevel::Error, args...);
    }

private:
    template <class... Args>
    static void Emit(LogLevel level, const Args&... args) {
        if (level < Level() && level < LogLevel::Warning)
            return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

}  // namespace Engine
