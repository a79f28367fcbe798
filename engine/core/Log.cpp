/*
 * Keeps one log state for the whole process and sends each message through Write, which holds the
 * state's mutex while it stores the line, prints it and appends it to the open file. The console
 * level filters standard error alone, so the record and the file still get the quieter lines.
 * SetFile, SetConsoleLevel and Clear change that state under the same mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine::Log {
namespace {
struct State {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
};
State& state() {
    // Built on first use, so code that logs while other globals are still being constructed finds
    // a working mutex and list.
    static State s;
    return s;
}
}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

void Write(LogLevel level, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(message)});
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    if (level >= s.consoleLevel) std::fprintf(stderr, "%s %.*s\n", LevelName(level), int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "%s %.*s\n", LevelName(level), int(message.size()), message.data());
        // Flushed line by line, so what was logged before a crash is already out of the program's
        // buffer.
        std::fflush(s.file);
    }
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

bool SetFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The old file is closed by now, so a failed open leaves no file and Write skips that step.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file;
}

void SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

const std::vector<LogLine>& Lines() { return state().lines; }

bool Contains(std::string_view fragment) {
    std::lock_guard lock(state().mutex);
    for (const LogLine& line : state().lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}

}  // namespace engine::Log
