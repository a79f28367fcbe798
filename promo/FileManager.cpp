/*
 * Keeps pictures as PNG files in a cache folder, with a list of their names in the preferences,
 * and turns them into textures on request. A lookup tries finished textures, then pictures decoded
 * ahead, then bytes held in memory, then the file, and stores the resulting texture for the next
 * request. Files and list can drift apart, so TextureExists compares and mends them, while a
 * routine tidies the folder over several frames. Prefetch starts decoding jobs whose results
 * Update collects. Awake sets the paths that Start needs to tidy the folder.
 */
#include "promo/FileManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "frame/Utils.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(FileManager);

namespace fs = std::filesystem;

namespace {

// A name as it may appear in a log line: control bytes (a NUL, a line break) become '?'.
std::string Printable(const std::string& name) {
    // Cut to 200 bytes, because a name that failed the check can have any length.
    std::string out = name.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::string Refused(const std::string& name) { return "the name [" + Printable(name) + "] is not a plain file name"; }

// Reads a regular file without following a link at its place or waiting on a FIFO.
bool ReadAll(const std::string& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the file: " + std::error_code(errno, std::generic_category()).message();
        return false;
    }
    struct stat info {};
    // Asked of the open descriptor, so the answer holds for the very file that is read, even if
    // the path comes to name something else meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = "it is not a regular file";
    out.clear();
    char buffer[16384];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt read before any byte has arrived; that is no failure, so the read
        // is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read the file: " + std::error_code(errno, std::generic_category()).message();
            ok = false;
        }
        if (got <= 0) break;
        out.append(buffer, size_t(got));
    }
    ::close(fd);
    return ok;
}

// "<name>.png.tmp-<pid>", the temporary file of a picture write: the writer's process id, or 0.
pid_t TemporaryWriter(const std::string& file) {
    static const std::string kMark = ".png.tmp-";
    const size_t at = file.find(kMark);
    if (at == std::string::npos || !FileManager::IsValidTextureName(file.substr(0, at))) return 0;
    const std::string digits = file.substr(at + kMark.size());
    // Nine digits at most keep the number below 1,000,000,000, so stol cannot overflow and the
    // value fits a 32-bit pid_t. "cat.png.tmp-4711" gives 4711, "cat.png.tmp-47x" gives 0.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return pid_t(std::stol(digits));
}

// Another process that may still be writing; a process id that is in use counts, whoever uses it.
bool WriterMayBeAlive(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

// The path builders rely on this check. With no slash and no leading dot allowed, a name such as
// "../x" cannot lead out of the folder, and no hidden file is made.
bool FileManager::IsValidTextureName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    // Comparing with fixed ranges makes the result independent of the locale and refuses every
    // byte above 0x7f.
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

void FileManager::Awake() {
    // An instance that Claim turns down gets no folder and no subscriptions; Start leaves early
    // for it as well.
    if (!Claim(this)) return;
    // The pictures' own folder in the data folder; made on the first use.
    _folderPath = engine::Paths::persistentDataPath().empty() ? std::string()
                                                              : engine::Paths::persistentDataPath() + "/Cache/Pictures";
    if (!_folderPath.empty()) {
        std::error_code ec;
        fs::create_directories(_folderPath, ec);
        // A folder that already exists is no error for create_directories, so the warning appears
        // only when it could not be provided.
        if (ec)
            engine::Log::Warning("The picture cache folder [" + _folderPath + "] couldn't be made: " + ec.message() +
                                 "; downloaded pictures are kept in memory for this session");
    }
    sceneUnloaded_ = engine::SceneManager::sceneUnloaded.Subscribe([this](engine::Scene*) { DropMemoryCaches(); });
    lowMemory_ = engine::World::lowMemory.Subscribe([this] {
        engine::Log::Info("OnLowMemory");
        DropMemoryCaches();
    });
    // Only a development run has a folder shared with the studio's other games: the one beside
    // the data folder. The desktop build of a store flavour has none.
    _sharedFolderPath.clear();
    if (Utils::IsEditor() && !_folderPath.empty()) {
        // A data folder /data/gameA gives /data/SharedFiles.
        const fs::path shared = fs::path(engine::Paths::persistentDataPath()).lexically_normal().parent_path() / "SharedFiles";
        std::error_code ec;
        fs::create_directories(shared, ec);
        // The path is set only once the folder is there. While it is empty,
        // CreateSharedTexturePathFromName returns an empty path and the shared calls decline.
        if (!ec) _sharedFolderPath = shared.string();
    }
}

void FileManager::Start() {
    if (instance != this) return;
    // Loaded before isReady_ is set, so whoever waits for that flag finds the names in place.
    LoadFilesList();
    isReady_ = true;
    // No catalogue is known yet, hence no keep set: this pass clears abandoned temporary files and
    // entries that are not regular files, but deletes no picture for being unlisted.
    StartTidying(std::nullopt);
}

void FileManager::OnDestroy() {
    prefetching_.clear();
    Release(this);
}

// Collects the jobs that Prefetch started. A finished picture only moves to decodedAhead_; its
// texture is made in TryLoadTexture when somebody asks for it.
void FileManager::Update() {
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        if (!it->second->isDone()) {
            ++it;
            continue;
        }
        // Name and job are taken out first, because erase destroys the map entry that holds them
        // both.
        const std::string name = it->first;
        std::shared_ptr<engine::PictureJob> job = std::move(it->second);
        it = prefetching_.erase(it);
        if (job->succeeded()) {
            // Bytes held in memory were decoded without touching a file, so they are not counted
            // as a file read.
            if (!IsHeldInMemory(name)) ++filesRead_;
            decodedAhead_[name] = job->TakePicture();
        } else if (job->error() != "cancelled" && IsHeldInMemory(name)) {
            // This failure says nothing about a file, so neither a file nor a list entry is
            // dropped for it.
            engine::Log::Info("Failed to load image for textureName[" + name + "] kept in memory: " + job->error());
        } else if (job->error() != "cancelled") {
            engine::Log::Info("Failed to load image for textureName[" + name + "] in path[" +
                              CreateTexturePathFromName(name) + "]: " + job->error());
            Forget(name);
        }
    }
}

// The list ----------------------------------------------------------------------------------

void FileManager::LoadFilesList() {
    _nameList.list.clear();
    listed_.clear();
    const std::string text = engine::Prefs::GetString(SETTINGS_KEY);
    if (text.empty()) return;
    engine::Json data;
    std::string error;
    // A failed parse leaves its reason in error and takes this empty branch, so the log line at
    // the end of the method reports it along with the other failure.
    if (!engine::ParseJson(text, data, error, false)) {
    } else if (!data.is_object() || !data.contains("list") || !data["list"].is_array()) {
        error = "no list of names";
    } else {
        for (const engine::Json& entry : data["list"]) {
            const std::string* name = entry.is_string() ? entry.get_ptr<const std::string*>() : nullptr;
            if (name && IsValidTextureName(*name)) {
                // insert returns false for a name seen before, so a duplicate in the stored text
                // enters neither the set nor the list a second time.
                if (listed_.insert(*name).second) _nameList.list.push_back(*name);
            } else {
                engine::Log::Error("LoadFilesList: dropped the entry [" + Printable(entry.dump()) +
                                   "], which is not a plain file name");
            }
        }
        std::vector<std::string>& list = _nameList.list;
        if (list.size() > kMaxListedNames) {
            // The newest names stay; the files of the others are unlisted pictures from now on.
            const size_t over = list.size() - kMaxListedNames;
            // New names are appended, so the oldest stand first: if the limit were 3 and a, b, c,
            // d were stored, over would be 1 and a would go. The set is trimmed first, while those
            // names can still be read from the list.
            for (size_t i = 0; i < over; ++i) listed_.erase(list[i]);
            list.erase(list.begin(), list.begin() + std::ptrdiff_t(over));
            engine::Log::Warning("LoadFilesList: the stored list names " + std::to_string(over + kMaxListedNames) +
                                 " pictures, more than the " + std::to_string(kMaxListedNames) +
                                 " a cache keeps: the oldest " + std::to_string(over) +
                                 " are dropped from it, and their files removed after the next catalogue pass");
            SaveFilesList();
        }
        return;
    }
    engine::Log::Error(std::string("LoadFilesList: Failed! SETTINGS_KEY[") + SETTINGS_KEY + "] Exception[" + error + "]");
}

void FileManager::SaveFilesList() {
    engine::Json data = engine::Json::object();
    data["list"] = _nameList.list;
    // dump throws on invalid UTF-8. That cannot come from the names added here, because each has
    // passed IsValidTextureName, directly or by way of a non-empty path, and is plain ASCII.
    engine::Prefs::SetString(SETTINGS_KEY, data.dump());
}

// listed_ and _nameList hold the same names: the set answers lookups, the vector keeps the order
// and is what gets stored. They have to change together, and an unchanged list is not saved again.
void FileManager::List(const std::string& name) {
    if (!listed_.insert(name).second) return;
    _nameList.list.push_back(name);
    SaveFilesList();
}

void FileManager::Unlist(const std::string& name) {
    if (listed_.erase(name) == 0) return;
    std::erase(_nameList.list, name);
    SaveFilesList();
}

void FileManager::Forget(const std::string& name) {
    // The broken file goes too: left in place, the next query would list it again and the
    // picture would never be downloaded anew.
    const std::string path = CreateTexturePathFromName(name);
    std::error_code ec;
    // remove_all also clears a folder standing at this path, and it treats a missing file as no
    // error.
    if (!path.empty()) fs::remove_all(path, ec);
    if (ec) engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" + ec.message() + "]");
    decodedAhead_.erase(name);
    _cachedTextures.erase(name);
    Unlist(name);
}

void FileManager::RecordWritten(const std::string& name) {
    if (IsValidTextureName(name)) List(name);
}

// Paths and the consistency check -----------------------------------------------------------

std::string FileManager::CreateTexturePathFromName(const std::string& name) const {
    if (!IsValidTextureName(name) || _folderPath.empty()) return {};
    return _folderPath + "/" + name + ".png";
}

std::string FileManager::CreateSharedTexturePathFromName(const std::string& name) const {
    if (!IsValidTextureName(name) || _sharedFolderPath.empty()) return {};
    return _sharedFolderPath + "/" + name + ".png";
}

// The file on disk decides, and the list is mended to match it, so a mere query can change and
// save the list. A file without an entry is listed and counts as existing; an entry without a file
// is dropped, together with any picture decoded ahead. RegularFileAt may also delete what stands
// at the path if it is not a regular file.
bool FileManager::TextureExists(const std::string& name) {
    const std::string path = CreateTexturePathFromName(name);
    if (path.empty()) {
        engine::Log::Error("TextureExists: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    const bool onDisk = RegularFileAt(path);
    const bool listed = Listed(name);
    if (!onDisk && !listed) return false;
    if (onDisk && !listed) {
        engine::Log::Error("Name " + name + " is NOT in the list but actually exists!");
        List(name);
        return true;
    }
    if (!onDisk && listed) {
        engine::Log::Error("Name " + name + " is in the list but not actually exists!");
        Unlist(name);
        decodedAhead_.erase(name);
        return false;
    }
    return true;
}

// Writing and deleting ----------------------------------------------------------------------

bool FileManager::WritePicture(const std::string& path, const std::string& png, const char* what) {
    std::string error;
    // The temporary name carries the process id, as in "cat.png.tmp-4711". TemporaryWriter reads
    // it back, so the two formats must stay the same for TidyFolder to recognise an unfinished
    // write.
    if (!engine::WriteFileAtomically(path, png, path + ".tmp-" + std::to_string(::getpid()), error, 0644)) {
        engine::Log::Error(std::string(what) + ": Failed! path[" + path + "] Exception[" + error + "]");
        return false;
    }
    return true;
}

bool FileManager::SaveTexture(const std::string& name, const engine::RgbaPicture& texture) {
    std::string png, error;
    // Encoding is skipped when the name is refused or the picture already exists. SaveTextureBytes
    // then meets the same condition, logs it and returns before it looks at the empty png.
    if (!CreateTexturePathFromName(name).empty() && !TextureExists(name) && !texture.EncodePng(png, error)) {
        engine::Log::Error("SaveTexture: Failed! path[" + CreateTexturePathFromName(name) + "] Exception[" + error + "]");
        return false;
    }
    return SaveTextureBytes(name, png);
}

bool FileManager::SaveTextureBytes(const std::string& name, const std::string& pngBytes) {
    const std::string path = CreateTexturePathFromName(name);
    if (path.empty()) {
        engine::Log::Error("SaveTexture: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    if (TextureExists(name)) {
        engine::Log::Error("Texture " + name + " already exists!");
        return false;
    }
    if (pngBytes.empty()) {
        engine::Log::Error("SaveTexture: Failed! path[" + path + "] Exception[no bytes to write]");
        return false;
    }
    if (!WritePicture(path, pngBytes, "SaveTexture")) return false;
    // Listed only after the write has succeeded, so a failed write leaves no entry without a file.
    List(name);
    return true;
}

bool FileManager::DeleteTexture(const std::string& name) {
    const std::string path = CreateTexturePathFromName(name);
    if (path.empty()) {
        engine::Log::Error("DeleteTexture: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    if (!TextureExists(name)) {
        engine::Log::Error("Texture " + name + " doesn't exists!");
        return false;
    }
    std::error_code ec;
    // remove returns false without an error when nothing was there; the log text tells the two
    // cases apart.
    if (!fs::remove(path, ec) || ec) {
        engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" +
                           (ec ? ec.message() : std::string("no such file")) + "]");
        return false;
    }
    decodedAhead_.erase(name);
    Unlist(name);
    return true;
}

// Deletes the listed pictures that keep does not name and returns how many went. One that cannot
// be deleted stays listed, so a later call tries it again. Unlisted files are left to the tidying
// routine, which gets the same set and whose removals are not in the returned count.
int FileManager::RemoveTexturesExcept(const std::unordered_set<std::string>& keep) {
    std::unordered_set<std::string> gone;
    for (const std::string& name : _nameList.list) {
        if (keep.count(name)) continue;
        const std::string path = CreateTexturePathFromName(name);
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
        if (ec) {
            engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" + ec.message() + "]");
            continue;
        }
        gone.insert(name);
        _cachedTextures.erase(name);
        decodedAhead_.erase(name);
    }
    const int removed = int(gone.size());
    StartTidying(keep);
    if (removed > 0) {
        // Done after the loop, which walks this very vector; it also means the list is saved once
        // rather than once for each picture.
        std::erase_if(_nameList.list, [&gone](const std::string& name) { return gone.count(name) > 0; });
        for (const std::string& name : gone) listed_.erase(name);
        SaveFilesList();
        engine::Log::Info("The picture cache let go of " + std::to_string(removed) +
                          " pictures of games no longer in the catalogue");
    }
    return removed;
}

// Tidying the folder ------------------------------------------------------------------------

bool FileManager::RegularFileAt(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link counts as a link even when it points to
    // a regular file, and is removed below.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return false;
    if (fs::is_regular_file(status)) return true;
    // remove_all removes a link itself and does not follow links inside a folder.
    fs::remove_all(path, ec);
    if (ec)
        engine::Log::Warning("The picture cache entry [" + path + "] is not a regular file and couldn't be removed: " +
                             ec.message());
    else
        engine::Log::Warning("The picture cache entry [" + path + "] was not a regular file: removed");
    return false;
}

void FileManager::StartTidying(std::optional<std::unordered_set<std::string>> keep) {
    if (_folderPath.empty()) return;
    // A pass still under way is stopped first, so two passes never work through the folder with
    // different keep sets.
    tidying_.Stop();
    tidying_ = StartRoutine(TidyFolder(std::move(keep)));
}

// Entries that are not ours (other names) are left alone; so are temporary files of a process
// that may still be writing them.
engine::Routine FileManager::TidyFolder(std::optional<std::unordered_set<std::string>> keep) {
    std::error_code ec;
    fs::directory_iterator it(_folderPath, ec);
    int seen = 0, unlisted = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Waits a frame at every kTidyBatch-th entry, so that a full folder does not hold up a
        // single frame. Pictures can be saved during the wait, which is why Listed is asked for
        // each entry and not once at the start.
        if (++seen % kTidyBatch == 0) co_await engine::NextFrame();
        const std::string file = it->path().filename().string();
        const std::string path = it->path().string();
        std::error_code removeError;
        if (const pid_t writer = TemporaryWriter(file)) {
            // Only ESRCH proves that the writer is gone. A refusal such as EPERM means the process
            // exists, so its file is left for a later pass.
            if (WriterMayBeAlive(writer)) continue;
            if (fs::remove_all(path, removeError) > 0)
                engine::Log::Info("The picture cache removed the unfinished temporary file " + path);
            else if (removeError)
                engine::Log::Warning("The picture cache cannot remove the unfinished temporary file " + path + ": " +
                                     removeError.message());
            continue;
        }
        // More than four characters means there is a name before the ending: "a.png" passes,
        // ".png" does not. The size test comes first because the subtraction would wrap on a
        // shorter name.
        if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".png") != 0) continue;
        const std::string name = file.substr(0, file.size() - 4);
        // The name is checked first because RegularFileAt deletes a link or folder it finds at the
        // path, which must not happen to entries with foreign names.
        if (!IsValidTextureName(name) || !RegularFileAt(path)) continue;
        // Without a keep set nothing tells which pictures are wanted, so they all stay. A listed
        // picture stays too: RemoveTexturesExcept deals with those, and it may have been saved
        // after this pass began.
        if (!keep || keep->count(name) || Listed(name)) continue;
        if (fs::remove(path, removeError)) {
            ++unlisted;
            decodedAhead_.erase(name);
            _cachedTextures.erase(name);
        } else if (removeError) {
            engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" + removeError.message() + "]");
        }
    }
    if (unlisted > 0)
        engine::Log::Info("The picture cache removed " + std::to_string(unlisted) +
                          " unlisted pictures that the catalogue no longer names");
}

// Loading -----------------------------------------------------------------------------------

bool FileManager::LoadFrom(const std::string& path, const std::string& name, bool shared,
                           std::shared_ptr<engine::Texture>& out) {
    // Serves both folders. A file in the cache's own folder that cannot be used is forgotten; a
    // shared one is only reported, since other games use that folder too.
    const char* what = shared ? "TryLoadSharedTexture" : "TryLoadTexture";
    std::string bytes, error;
    if (!ReadAll(path, bytes, error)) {
        engine::Log::Error(std::string(what) + ": Failed! path[" + path + "] Exception[" + error + "]");
        if (!shared) Forget(name);
        return false;
    }
    ++filesRead_;
    if (bytes.empty()) {
        engine::Log::Info("byteArray is null for textureName[" + name + "] in path[" + path + "]");
        if (!shared) Forget(name);
        return false;
    }
    engine::RgbaPicture picture;
    // Counts pictures decoded within the call itself, as opposed to those a prefetch job has
    // decoded.
    ++decodedHere_;
    if (!engine::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kMaxPictureSide, picture,
                               error)) {
        engine::Log::Info("Failed to load image for textureName[" + name + "] in path[" + path + "]: " + error);
        if (!shared) Forget(name);
        return false;
    }
    out = engine::Texture::FromPicture(picture, shared ? "SharedTexture_" + name : name);
    return out != nullptr;
}

bool FileManager::TryLoadTexture(const std::string& name, std::shared_ptr<engine::Texture>& texture) {
    texture = nullptr;
    if (name.empty()) {
        engine::Log::Error("textureName is null or empty");
        return false;
    }
    if (auto it = _cachedTextures.find(name); it != _cachedTextures.end()) {
        texture = it->second;
        return true;
    }
    const auto held = heldInMemory_.find(name);
    // A picture held in memory need not have a file, so it must not depend on TextureExists.
    if (held == heldInMemory_.end() && !TextureExists(name)) return false;
    if (auto it = decodedAhead_.find(name); it != decodedAhead_.end()) {
        texture = engine::Texture::FromPicture(it->second, name);
        // The pixels have done their work once the texture is made; later requests are answered
        // from _cachedTextures.
        decodedAhead_.erase(it);
    } else if (held != heldInMemory_.end()) {
        // A job still decoding this picture would only repeat the work. Without its entry, Update
        // cannot put a second copy into decodedAhead_ afterwards.
        prefetching_.erase(name);
        engine::RgbaPicture picture;
        std::string error;
        ++decodedHere_;
        if (!engine::DecodePicture(held->second.data(), held->second.size(), kMaxPictureSide, picture, error)) {
            engine::Log::Info("Failed to load image for textureName[" + name + "] kept in memory: " + error);
            return false;
        }
        texture = engine::Texture::FromPicture(picture, name);
    } else {
        prefetching_.erase(name);
        if (!LoadFrom(CreateTexturePathFromName(name), name, false, texture)) return false;
    }
    // A null texture must not reach the cache: the lookup at the top would return it as a success
    // from then on.
    if (!texture) return false;
    _cachedTextures[name] = texture;
    return true;
}

engine::SpritePtr FileManager::GetSprite(const std::string& name) {
    std::shared_ptr<engine::Texture> texture;
    if (TryLoadTexture(name, texture)) return Utils::CreateSprite(texture);
    engine::Log::Error("No texture found with name " + Printable(name));
    return nullptr;
}

void FileManager::Prefetch(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // At most one job runs for a name, and none for a picture that is already decoded or made
        // into a texture. Held bytes are preferred to the file, and a name that is neither held
        // nor listed is passed over without a log line.
        if (!IsValidTextureName(name) || _cachedTextures.count(name) || decodedAhead_.count(name) ||
            prefetching_.count(name))
            continue;
        if (auto held = heldInMemory_.find(name); held != heldInMemory_.end())
            prefetching_[name] = engine::PictureWorker::DecodeBytes(held->second, kMaxPictureSide);
        else if (Listed(name) && RegularFileAt(CreateTexturePathFromName(name)))
            prefetching_[name] = engine::PictureWorker::DecodeFile(CreateTexturePathFromName(name), kMaxPictureSide);
    }
}

void FileManager::AdoptDecoded(const std::string& name, engine::RgbaPicture picture) {
    if (!IsValidTextureName(name) || picture.empty() || _cachedTextures.count(name)) return;
    // The job loses its entry, so its later result cannot replace the picture adopted here.
    prefetching_.erase(name);
    decodedAhead_[name] = std::move(picture);
}

void FileManager::KeepInMemory(const std::string& name, std::vector<uint8_t> bytes, engine::RgbaPicture decoded,
                               const std::string& why) {
    if (!IsValidTextureName(name) || bytes.empty()) return;
    engine::Log::Warning("The picture cache couldn't store [" + name + "]: " + why +
                         "; the picture is kept in memory for this session");
    heldInMemory_[name] = std::move(bytes);
    // AdoptDecoded ignores an empty picture, so decoded may be empty: the bytes are enough,
    // because TryLoadTexture decodes them when needed, also after DropMemoryCaches has discarded
    // the decoded copy.
    AdoptDecoded(name, std::move(decoded));
}

// Pictures held in memory stay: there is no file to read them from again.
void FileManager::DropMemoryCaches() {
    _cachedTextures = {};
    _cachedSharedTextures = {};
    decodedAhead_ = {};
    // Running jobs go as well; otherwise Update would soon refill decodedAhead_ with their
    // results.
    prefetching_.clear();
}

// The shared folder -------------------------------------------------------------------------

bool FileManager::SharedTextureExists(const std::string& name) const {
    // Unlike TextureExists, this only looks: it lists, mends and removes nothing in the shared
    // folder.
    const std::string path = CreateSharedTexturePathFromName(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileManager::SaveSharedTexture(const std::string& name, const engine::RgbaPicture& texture) {
    const std::string path = CreateSharedTexturePathFromName(name);
    if (path.empty()) {
        engine::Log::Error("SaveSharedTexture: Failed! path[" + path + "] Exception[" +
                           (_sharedFolderPath.empty() ? std::string("sharedFolderPath is null or empty") : Refused(name)) +
                           "]");
        return false;
    }
    if (SharedTextureExists(name)) {
        engine::Log::Error("Texture " + name + " already exists!");
        return false;
    }
    std::string png, error;
    if (!texture.EncodePng(png, error)) {
        engine::Log::Error("SaveSharedTexture: Failed! path[" + path + "] Exception[" + error + "]");
        return false;
    }
    return WritePicture(path, png, "SaveSharedTexture");
}

bool FileManager::DeleteSharedTexture(const std::string& name) {
    const std::string path = CreateSharedTexturePathFromName(name);
    // A valid name without a shared folder has an empty path too. That case goes on to
    // SharedTextureExists, which returns false, and is reported as a missing picture.
    if (path.empty() && !IsValidTextureName(name)) {
        engine::Log::Error("DeleteSharedTexture: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    if (!SharedTextureExists(name)) {
        engine::Log::Error("Texture " + name + " doesn't exists!");
        return false;
    }
    std::error_code ec;
    if (!fs::remove(path, ec) || ec) {
        engine::Log::Error("DeleteSharedTexture: Failed! path[" + path + "] Exception[" +
                           (ec ? ec.message() : std::string("no such file")) + "]");
        return false;
    }
    // No list of names is kept for the shared folder, so only the cached texture has to go.
    _cachedSharedTextures.erase(name);
    return true;
}

bool FileManager::TryLoadSharedTexture(const std::string& name, std::shared_ptr<engine::Texture>& texture) {
    texture = nullptr;
    if (name.empty()) {
        engine::Log::Error("textureName is null or empty");
        return false;
    }
    if (_sharedFolderPath.empty()) {
        engine::Log::Error("sharedFolderPath is null or empty");
        return false;
    }
    if (!IsValidTextureName(name)) {
        engine::Log::Error("TryLoadSharedTexture: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    // A hit is returned without looking at the disk, so the texture stays available even after
    // another game has deleted the file, until it is dropped from this cache.
    if (auto it = _cachedSharedTextures.find(name); it != _cachedSharedTextures.end()) {
        texture = it->second;
        return true;
    }
    if (!SharedTextureExists(name)) return false;
    if (!LoadFrom(CreateSharedTexturePathFromName(name), name, true, texture)) return false;
    _cachedSharedTextures[name] = texture;
    return true;
}

}  // namespace MeboCore
