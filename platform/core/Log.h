// The engine's text log: plain lines and error lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();

    void info(std::string_view line) { write(LogLevel::Info, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    // Replaces where lines go (stderr by default); returns the previous sink.
    Sink setSink(Sink sink);
    // The stderr sink, with "error: " before error lines.
    static void toStderr(LogLevel level, std::string_view line);

private:
    Sink sink_;
};

} // namespace platform
