#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// write() may take fewer bytes than asked: if 4 of 10 go out, the view shrinks to the last 6 and
// the loop goes on.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(written));
    }
    return true;
}

bool SyncFile(int fd) {
#ifdef __APPLE__
    // fsync() there only reaches the drive's cache.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    // Also the fallback on Apple when the full flush is refused. A signal only restarts the call.
    while (::fsync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

std::string FolderOf(const std::string& path) {
    // A bare name such as "a.txt" has an empty parent, which open() would reject, so it maps to
    // the current folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The id of the process a temporary name says wrote it, or 0 when the name is not of that form.
long WriterOf(std::string_view name, std::string_view marker) {
    const size_t at = name.rfind(marker);
    if (at == std::string_view::npos || at == 0) return 0;  // a temporary of a nameless file is no writer's
    const char* first = name.data() + at + marker.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || (end != last && *end != '-')) return 0;
    return pid > 0 && pid <= INT_MAX ? pid : 0;
}

// The wall-clock second a process started (Linux: its start in ticks since boot, plus the
// boot's second), or -1 when it cannot be read.
int64_t ProcessStartSecond(long pid) {
    std::ifstream bootStat("/proc/stat");
    int64_t boot = -1;
    for (std::string line; boot < 0 && std::getline(bootStat, line);)
        if (line.compare(0, 6, "btime ") == 0) boot = std::strtoll(line.c_str() + 6, nullptr, 10);
    std::ifstream processStat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || hz <= 0 || !std::getline(processStat, line)) return -1;
    // The command name, field 2, may hold spaces and parentheses: the fields go on after its last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string skipped;
    for (int field = 3; field < 22; ++field) fields >> skipped;
    long long ticks = -1;
    fields >> ticks;
    return fields && ticks >= 0 ? boot + ticks / hz : -1;
}

// A temporary file is stale once its writer has gone, or when the process holding the
// writer's id started after the file was last written. The two seconds cover the rounding
// of the boot second.
bool WriterHasGone(long pid, int64_t writtenAt) {
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return true;
    const int64_t started = ProcessStartSecond(pid);
    return started >= 0 && writtenAt + 2 < started;
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, std::string_view marker,
                                                int64_t minAgeSeconds) {
    const int64_t now = int64_t(::time(nullptr));
    std::vector<std::string> removed;
    if (marker.empty()) return removed;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        const long pid = WriterOf(it->path().filename().string(), marker);
        struct stat info {};
        if (pid == 0 || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - int64_t(info.st_mtime) < minAgeSeconds) continue;
        if (WriterHasGone(pid, int64_t(info.st_mtime)) && ::unlink(path.c_str()) == 0) removed.push_back(path);
    }
    return removed;
}

bool SyncFolder(const std::string& folder, std::string& error) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = "cannot open the folder " + folder + " to sync it: " + ErrnoText(errno);
        return false;
    }
    const bool synced = SyncFile(dir);
    // Saved before close(), which may overwrite errno.
    const int syncErrno = errno;
    ::close(dir);
    if (!synced && syncErrno != EINVAL && syncErrno != ENOTSUP) {
        error = "cannot sync the folder " + folder + ": " + ErrnoText(syncErrno);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, const std::string& temporary,
                         std::string& error, unsigned mode) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
        error = "cannot create " + temporary + ": " + ErrnoText(errno);
        return false;
    }
    const char* step = nullptr;
    int failure = 0;
    // Must run right after the failing call, while errno is still its own; a non-null `step` then
    // marks the failure and skips the rename.
    auto fail = [&](const char* what) {
        step = what;
        failure = errno;
    };
    if (!WriteAll(fd, content))
        fail("cannot write ");
    else if (!SyncFile(fd))
        fail("cannot sync ");
    // A deferred write error can surface at close.
    if (::close(fd) != 0 && !step) fail("cannot close ");
    if (!step && ::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot rename over the file ");
    if (step) {
        error = step + temporary + ": " + ErrnoText(failure);
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(FolderOf(path), error);
}

}  // namespace engine
