/*
 * Passes each line to one replaceable sink; with an empty sink, lines are dropped.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

Log::Log() : sink_(&Log::toStderr) {}

void Log::write(LogLevel level, std::string_view line) {
    if (sink_) sink_(level, line);
}

Log::Sink Log::setSink(Sink sink) {
    Sink old = std::move(sink_);
    sink_ = std::move(sink);
    return old;
}

void Log::toStderr(LogLevel level, std::string_view line) {
    // A string_view need not end in a null, so its size bounds the print.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
}

} // namespace platform
