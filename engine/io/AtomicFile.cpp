/*
 * Replaces a file through raw POSIX calls, each step running only if those before it succeeded.
 * The first failure's errno becomes the caller's message, and the folder sync comes last because
 * it is what makes the rename durable.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

}  // namespace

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
