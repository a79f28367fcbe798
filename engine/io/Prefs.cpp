#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, std::string>;

constexpr int kFormatVersion = 1;

struct Store {
    std::mutex mutex;
    std::map<std::string, Value> values;
    std::string path;
    bool open = false;
    bool dirty = false;
    // An unreadable file is still at `path` because moving it aside failed; nothing is written
    // until it has been moved, so it is never overwritten.
    bool setAsidePending = false;
    bool warnedMemoryOnly = false;
    // The lock that makes this copy of the game the file's only writer (-1 when not held).
    int lockFd = -1;
    // Another copy holds the lock: the values were read, but nothing is written or removed.
    bool sharedReadOnly = false;
    // The save failure last logged; a disk that stays broken would otherwise log every frame.
    std::string lastSaveError;
};

Store& store() {
    static Store s;
    return s;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// --- Files ---------------------------------------------------------------------------------

class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result (a deferred write error can surface here).
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_ = -1;
};

std::string FolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

enum class ReadResult { Missing, Read, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& content, std::string& error) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // ENOTDIR: a component of the folder is a file, so there is no store file to protect.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = "cannot open it: " + ErrnoText(errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = "cannot stat it: " + ErrnoText(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return ReadResult::Failed;
    }
    content.clear();
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "cannot read it: " + ErrnoText(errno);
            return ReadResult::Failed;
        }
        if (got == 0) return ReadResult::Read;
        content.append(buffer, size_t(got));
    }
}

// Writes `content` through "<path>.tmp-<process id>". The temporary name is this process's
// own, so even a writer that could not take the lock never renames or deletes another one's
// half-written file.
bool SaveAtomically(const std::string& path, const std::string& content, std::string& error) {
    return WriteFileAtomically(path, content, path + ".tmp-" + std::to_string(::getpid()), error);
}

// Deletes what a write killed half-way left behind: "<name>.tmp" and anything like it.
void RemoveLeftoverTemporaries(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError) && fs::remove(it->path(), removeError))
            Log::Info("Prefs: removed the unfinished temporary file " + it->path().string());
        else if (removeError)
            Log::Warning("Prefs: cannot remove the unfinished temporary file " + it->path().string() + ": " +
                         removeError.message());
    }
}

enum class LockResult { Held, TakenByAnother, Unavailable };

// Takes the store's lock, "<path>.lock", for as long as the store is open. The lock goes with
// the process, so a copy that was killed never leaves it behind.
LockResult TakeLock(const std::string& path, int& fd, std::string& error) {
    const std::string lockPath = path + ".lock";
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + lockPath + ": " + ErrnoText(errno);
        return LockResult::Unavailable;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) return LockResult::Held;
    const int failure = errno;
    ::close(fd);
    fd = -1;
    if (failure == EWOULDBLOCK) return LockResult::TakenByAnother;
    error = "cannot lock " + lockPath + ": " + ErrnoText(failure);
    return LockResult::Unavailable;
}

void ReleaseLock(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Moves an unreadable file to "<path>.corrupt-<unix time>[-N]". A hard link claims the new
// name atomically, so an earlier kept-aside file is never replaced; where links are not
// supported the name is checked first and the file renamed. A file that has vanished counts
// as moved.
bool SetAside(const std::string& path, std::string& keptAs, std::string& error) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base =
        path + ".corrupt-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool moved = false;
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());  // if this fails the bytes are still safe under the new name
            moved = true;
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == ENOENT) {
            return true;
        } else {
            struct stat info {};
            if (::lstat(candidate.c_str(), &info) == 0) continue;
            if (::rename(path.c_str(), candidate.c_str()) != 0) {
                error = "cannot rename it to " + candidate + ": " + ErrnoText(errno);
                return false;
            }
            moved = true;
        }
        if (moved) {
            keptAs = candidate;
            std::string syncError;
            if (!SyncFolder(FolderOf(path), syncError)) Log::Warning("Prefs: " + syncError);
            return true;
        }
    }
    error = "every name " + base + "-N is taken";
    return false;
}

// --- Format --------------------------------------------------------------------------------

// Writes the store as Json::dump(2) would, member by member: one pass over the sorted
// values, so a save costs time in proportion to the file's size whatever the number of keys.
std::string Serialize(const std::map<std::string, Value>& values) {
    // Keys and texts were made valid UTF-8 when set; replacing is only a guard against a throw.
    auto quoted = [](const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string ints, strings;
    for (const auto& [key, value] : values) {
        std::string& section = std::holds_alternative<int>(value) ? ints : strings;
        section += section.empty() ? "\n    " : ",\n    ";
        section += quoted(key);
        section += ": ";
        if (const int* number = std::get_if<int>(&value))
            section += std::to_string(*number);
        else
            section += quoted(std::get<std::string>(value));
    }
    auto object = [](const std::string& members) { return members.empty() ? std::string("{}") : "{" + members + "\n  }"; };
    return "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"ints\": " + object(ints) +
           ",\n  \"strings\": " + object(strings) + "\n}\n";
}

bool FitsInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= unsigned(INT_MAX);
    if (!value.is_number_integer()) return false;
    const long long number = value.get<long long>();
    return number >= INT_MIN && number <= INT_MAX;
}

bool Parse(const std::string& text, std::map<std::string, Value>& values, std::string& error) {
    Json doc;
    if (!ParseJson(text, doc, error, false)) return false;
    if (!doc.is_object()) {
        error = "the top level is not a JSON object";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        error = "it has no integer \"version\"";
        return false;
    }
    if (*version != kFormatVersion) {
        error = "unsupported version " + version->dump();  // an integer: short
        return false;
    }
    values.clear();
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) {
            error = "\"ints\" is not an object";
            return false;
        }
        for (const auto& [key, value] : ints->items()) {
            if (!FitsInt(value)) {
                error = "\"ints\" entry \"" + key + "\" is not a 32-bit integer: " + DescribeJson(value);
                return false;
            }
            values[key] = value.get<int>();
        }
    }
    if (auto strings = doc.find("strings"); strings != doc.end()) {
        if (!strings->is_object()) {
            error = "\"strings\" is not an object";
            return false;
        }
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                error = "\"strings\" entry \"" + key + "\" is not a text: " + DescribeJson(value);
                return false;
            }
            if (!values.emplace(key, value.get<std::string>()).second) {
                error = "key \"" + key + "\" is both an integer and a text";
                return false;
            }
        }
    }
    return true;
}

// Returns `text` as valid UTF-8, ill-formed bytes replaced by U+FFFD.
std::string ValidUtf8(const std::string& text, const char* what) {
    try {
        (void)Json(text).dump();
        return text;
    } catch (const Json::exception&) {
        Log::Warning(std::string("Prefs: a ") + what + " is not valid UTF-8; ill-formed bytes are replaced");
        return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
    }
}

// --- Store ---------------------------------------------------------------------------------

void MarkChanged(Store& s) {
    s.dirty = true;
    if (!s.open && !s.warnedMemoryOnly) {
        s.warnedMemoryOnly = true;
        Log::Warning("Prefs: changed before Open(); preferences are kept in memory only and will not be saved");
    }
}

void Set(const std::string& key, Value value) {
    Store& s = store();
    std::string validKey = ValidUtf8(key, "key");
    std::lock_guard lock(s.mutex);
    auto [it, inserted] = s.values.try_emplace(std::move(validKey), value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    MarkChanged(s);
}

bool FlushLocked(Store& s) {
    if (!s.open || s.sharedReadOnly) return !s.dirty && s.open;
    if (!s.dirty) return true;
    std::string error;
    if (s.setAsidePending) {
        std::string keptAs;
        if (!SetAside(s.path, keptAs, error)) {
            error = "the unreadable file is still in the way (" + error + ")";
        } else {
            s.setAsidePending = false;
            if (!keptAs.empty()) Log::Info("Prefs: kept the unreadable " + s.path + " aside as " + keptAs);
        }
    }
    if (!s.setAsidePending && SaveAtomically(s.path, Serialize(s.values), error)) {
        if (!s.lastSaveError.empty()) Log::Info("Prefs: saved " + s.path + " again");
        s.lastSaveError.clear();
        s.dirty = false;
        return true;
    }
    if (error != s.lastSaveError) {
        Log::Error("Prefs: cannot save " + s.path + ": " + error + "; will retry");
        s.lastSaveError = error;
    }
    return false;
}

void CloseLocked(Store& s) {
    FlushLocked(s);
    s.values.clear();
    s.path.clear();
    s.open = false;
    s.dirty = false;
    s.setAsidePending = false;
    s.warnedMemoryOnly = false;
    s.lastSaveError.clear();
    s.sharedReadOnly = false;
    ReleaseLock(s.lockFd);
}

}  // namespace

void Prefs::Open(const std::string& filePath) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.open) CloseLocked(s);
    if (s.dirty) Log::Warning("Prefs: dropping the preferences changed before Open(); they were never saved");
    CloseLocked(s);
    if (filePath.empty()) {
        Log::Error("Prefs: Open() needs a file path; preferences are kept in memory only");
        return;
    }
    s.path = filePath;
    s.open = true;

    const fs::path file(filePath);
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            Log::Error("Prefs: cannot create the folder " + file.parent_path().string() + " for " + filePath + ": " +
                       ec.message());
    }
    std::string error;
    switch (TakeLock(filePath, s.lockFd, error)) {
        case LockResult::Held:
            break;
        case LockResult::TakenByAnother:
            s.sharedReadOnly = true;
            Log::Warning("Prefs: another copy of the game is using " + filePath +
                         "; this one reads it but keeps its own changes in memory only");
            break;
        case LockResult::Unavailable:
            // Saving still works, with a temporary file of this process's own.
            Log::Warning("Prefs: " + error + "; saving without the lock");
            break;
    }
    // Only the writer tidies up: another copy's temporary file may be in use.
    if (!s.sharedReadOnly) RemoveLeftoverTemporaries(filePath);

    std::string content;
    switch (ReadWholeFile(filePath, content, error)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Read:
            if (Parse(content, s.values, error)) return;
            s.values.clear();
            break;
        case ReadResult::Failed:
            break;
    }
    if (s.sharedReadOnly) {
        Log::Error("Prefs: cannot load " + filePath + ": " + error +
                   "; the copy of the game that writes it will keep it aside; started with empty preferences");
        return;
    }
    std::string keptAs, moveError;
    if (SetAside(filePath, keptAs, moveError)) {
        Log::Error("Prefs: cannot load " + filePath + ": " + error + "; " +
                   (keptAs.empty() ? "it has vanished" : "kept it aside as " + keptAs) +
                   " and started with empty preferences");
    } else {
        s.setAsidePending = true;
        s.dirty = true;  // the disk does not hold the empty store yet; Flush() keeps trying to move the file
        Log::Error("Prefs: cannot load " + filePath + ": " + error + "; cannot keep it aside (" + moveError +
                   "), so it will not be overwritten; started with empty preferences");
    }
}

void Prefs::Close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

bool Prefs::IsOpen() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.open;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    const int* number = it == s.values.end() ? nullptr : std::get_if<int>(&it->second);
    return number ? *number : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    const std::string* text = it == s.values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, ValidUtf8(value, "text")); }

bool Prefs::HasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.values.erase(key) > 0) MarkChanged(s);
}

void Prefs::DeleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.values.empty()) return;
    s.values.clear();
    MarkChanged(s);
}

bool Prefs::Flush() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return FlushLocked(s);
}

bool Prefs::IsMemoryOnly() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return !s.open || s.sharedReadOnly;
}

bool Prefs::IsDirty() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.dirty;
}

const std::string& Prefs::FilePath() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.path;
}

}  // namespace engine
