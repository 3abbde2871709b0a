// Records for Python's logging package, each with the C++ file and line that wrote it. Any thread
// may log, with or without the GIL.
//
//   root_log.warning("Could not open {}: {}", url, error);
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "bridge/python.h"
#include "bridge/text.h"

namespace quenvalor::bridge {

enum class Level { Debug = 10, Info = 20, Warning = 30, Error = 40 };

// A pattern for `fill` that remembers where it was written.
struct LogLine {
    LogLine(const char* pattern, std::source_location where = std::source_location::current())
        : pattern(pattern), where(where) {}

    std::string_view pattern;
    std::source_location where;
};

struct Logger {
    const char* name;

    void debug(LogLine line, const auto&... values) const { log(Level::Debug, line, values...); }
    void info(LogLine line, const auto&... values) const { log(Level::Info, line, values...); }
    void warning(LogLine line, const auto&... values) const {
        log(Level::Warning, line, values...);
    }
    void error(LogLine line, const auto&... values) const { log(Level::Error, line, values...); }

    // An error, followed by the traceback of what caused it.
    void exception(const std::exception& cause, LogLine line, const auto&... values) const {
        const nb::gil_scoped_acquire gil;
        write(Level::Error, fill(line.pattern, values...), line.where, &cause);
    }

    void write(Level level, const std::string& message, std::source_location where,
               const std::exception* cause = nullptr) const;

private:
    void log(Level level, LogLine line, const auto&... values) const {
        const nb::gil_scoped_acquire gil;
        write(level, fill(line.pattern, values...), line.where);
    }
};

// The application logs through the first, the modules beneath it through the second.
inline constexpr Logger root_log{""};
inline constexpr Logger package_log{"quenvalor"};

}  // namespace quenvalor::bridge
