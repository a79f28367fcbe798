// The engine's log: every line goes to standard error as "LEVEL message", to an
// optional log file, and into an in-memory record that tests can read back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Also append every line to this file (empty path: stop). Returns false when it cannot be opened.
bool SetFile(const std::string& path);
// Lines at or above this level reach standard error (tests quieten the console this way).
void SetConsoleLevel(LogLevel level);

// The in-memory record of every line since the last Clear().
const std::vector<LogLine>& Lines();
bool Contains(std::string_view fragment);
void Clear();

const char* LevelName(LogLevel level);
}  // namespace Log

}  // namespace engine
