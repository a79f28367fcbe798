/*
 * Keeps pictures on disk, their names in a preference and their decoded forms in memory, and keeps
 * the three in step. Awake claims the single instance and sets the folders, Start reads the name
 * list, and Update collects finished background decodes. A picture moves from file to decoded
 * pixels to texture; TryLoadTexture enters that path at the furthest stage already reached. The
 * shared folder has its own texture cache but no name list, so there the disk alone decides what
 * exists.
 */
#include "promo/FileManager.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    // Cut first, because a refused name can be of any length and would otherwise flood the log.
    std::string out = name.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::string Refused(const std::string& name) { return "the name [" + Printable(name) + "] is not a plain file name"; }

// An empty file counts as a successful read with empty output; LoadFrom treats that case itself.
bool ReadAll(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

bool FileManager::IsValidTextureName(const std::string& name) {
    // Refusing a leading dot rules out ".", ".." and hidden files in one test. "icon_1.v2" passes,
    // while "a/b" fails below on its slash.
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    for (const char c : name) {
        // Spelled-out ASCII ranges keep the answer independent of the C locale and refuse the
        // bytes of non-ASCII UTF-8 letters.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

void FileManager::Awake() {
    // An instance that fails to claim the role gets no folders and no subscriptions, and Start
    // skips it too.
    if (!Claim(this)) return;
    // The pictures' own folder in the data folder; made on the first use.
    _folderPath = engine::Paths::persistentDataPath().empty() ? std::string()
                                                              : engine::Paths::persistentDataPath() + "/Cache/Pictures";
    if (!_folderPath.empty()) {
        std::error_code ec;
        fs::create_directories(_folderPath, ec);
        // The path is kept even when the folder couldn't be made; later writes then fail and log
        // their own error.
        if (ec) engine::Log::Error("The picture cache folder [" + _folderPath + "] couldn't be made: " + ec.message());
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
        // The shared folder is a sibling of the data folder: "/work/data" gives
        // "/work/SharedFiles".
        const fs::path shared = fs::path(engine::Paths::persistentDataPath()).lexically_normal().parent_path() / "SharedFiles";
        std::error_code ec;
        fs::create_directories(shared, ec);
        // Set only once the folder exists. An empty path is how the shared operations recognise
        // that there is no shared folder.
        if (!ec) _sharedFolderPath = shared.string();
    }
}

void FileManager::Start() {
    // Only the claimed instance reads the list and becomes ready.
    if (instance != this) return;
    LoadFilesList();
    isReady_ = true;
}

void FileManager::OnDestroy() {
    prefetching_.clear();
    Release(this);
}

void FileManager::Update() {
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        if (!it->second->isDone()) {
            ++it;
            continue;
        }
        // The name is copied and the job moved out before the erase, which destroys the map node
        // holding both. Erase returns the next entry, so the loop must not advance again on this
        // branch.
        const std::string name = it->first;
        std::shared_ptr<engine::PictureJob> job = std::move(it->second);
        it = prefetching_.erase(it);
        if (job->succeeded()) {
            ++filesRead_;
            decodedAhead_[name] = job->TakePicture();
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
    const std::string text = engine::Prefs::GetString(SETTINGS_KEY);
    if (text.empty()) return;
    engine::Json data;
    std::string error;
    // This branch is empty because ParseJson has already filled in the error, which the line after
    // the chain logs.
    if (!engine::ParseJson(text, data, error, false)) {
    } else if (!data.is_object() || !data.contains("list") || !data["list"].is_array()) {
        error = "no list of names";
    } else {
        for (const engine::Json& entry : data["list"]) {
            if (entry.is_string() && IsValidTextureName(entry.get<std::string>())) {
                // Stored names pass the same check as new ones, since they become paths later. A
                // repeated name is kept once, at its first position.
                if (!Listed(entry.get<std::string>())) _nameList.list.push_back(entry.get<std::string>());
            } else {
                engine::Log::Error("LoadFilesList: dropped the entry [" + Printable(entry.dump()) +
                                   "], which is not a plain file name");
            }
        }
        return;
    }
    engine::Log::Error(std::string("LoadFilesList: Failed! SETTINGS_KEY[") + SETTINGS_KEY + "] Exception[" + error + "]");
}

void FileManager::SaveFilesList() {
    engine::Json data = engine::Json::object();
    // The whole list is written again on each change, so callers that change many names save once
    // at the end.
    data["list"] = _nameList.list;
    engine::Prefs::SetString(SETTINGS_KEY, data.dump());
}

bool FileManager::Listed(const std::string& name) const {
    return std::find(_nameList.list.begin(), _nameList.list.end(), name) != _nameList.list.end();
}

void FileManager::Unlist(const std::string& name) {
    // The preference is rewritten only if the name was really listed.
    if (std::erase(_nameList.list, name) > 0) SaveFilesList();
}

void FileManager::Forget(const std::string& name) {
    // The broken file goes too: left in place, the next query would list it again and the
    // picture would never be downloaded anew.
    const std::string path = CreateTexturePathFromName(name);
    std::error_code ec;
    // Removing a file that is already gone sets no error code, so that case isn't logged. The
    // memory copies and the list entry go even when the removal fails.
    if (!path.empty()) fs::remove(path, ec);
    if (ec) engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" + ec.message() + "]");
    decodedAhead_.erase(name);
    _cachedTextures.erase(name);
    Unlist(name);
}

void FileManager::RecordWritten(const std::string& name) {
    // The disk isn't checked here: the caller vouches for the file, and the next TextureExists
    // corrects the list if it is missing.
    if (!IsValidTextureName(name) || Listed(name)) return;
    _nameList.list.push_back(name);
    SaveFilesList();
}

// Paths and the consistency check -----------------------------------------------------------

std::string FileManager::CreateTexturePathFromName(const std::string& name) const {
    // An empty path is the refusal signal that callers test for, so they needn't check the name
    // separately.
    if (!IsValidTextureName(name) || _folderPath.empty()) return {};
    return _folderPath + "/" + name + ".png";
}

std::string FileManager::CreateSharedTexturePathFromName(const std::string& name) const {
    if (!IsValidTextureName(name) || _sharedFolderPath.empty()) return {};
    return _sharedFolderPath + "/" + name + ".png";
}

bool FileManager::TextureExists(const std::string& name) {
    const std::string path = CreateTexturePathFromName(name);
    if (path.empty()) {
        engine::Log::Error("TextureExists: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such an error counts as no
    // file. The disk wins over the list in both mismatches below.
    const bool onDisk = fs::is_regular_file(path, ec);
    const bool listed = Listed(name);
    if (!onDisk && !listed) return false;
    if (onDisk && !listed) {
        engine::Log::Error("Name " + name + " is NOT in the list but actually exists!");
        _nameList.list.push_back(name);
        SaveFilesList();
        return true;
    }
    if (!onDisk && listed) {
        engine::Log::Error("Name " + name + " is in the list but not actually exists!");
        // Pixels decoded ahead go with the list entry, or they would wait for a file that no
        // longer exists.
        Unlist(name);
        decodedAhead_.erase(name);
        return false;
    }
    return true;
}

// Writing and deleting ----------------------------------------------------------------------

bool FileManager::WritePicture(const std::string& path, const std::string& png, const char* what) {
    std::string error;
    // The process id in the temporary name keeps two running copies from writing to the same one,
    // as in "icon.png.tmp-4321". It sits beside the target, so the rename stays within one folder.
    if (!engine::WriteFileAtomically(path, png, path + ".tmp-" + std::to_string(::getpid()), error, 0644)) {
        engine::Log::Error(std::string(what) + ": Failed! path[" + path + "] Exception[" + error + "]");
        return false;
    }
    return true;
}

bool FileManager::SaveTexture(const std::string& name, const engine::RgbaPicture& texture) {
    std::string png, error;
    // Encoding is costly, so it is done only for a usable name that isn't taken. Otherwise the
    // bytes stay empty and SaveTextureBytes logs the refusal, because it tests the name and the
    // existing file before it tests for empty bytes.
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
    // This check also mends the list: a stale entry without a file is dropped, so the push_back
    // below can't list the name twice.
    if (TextureExists(name)) {
        engine::Log::Error("Texture " + name + " already exists!");
        return false;
    }
    if (pngBytes.empty()) {
        engine::Log::Error("SaveTexture: Failed! path[" + path + "] Exception[no bytes to write]");
        return false;
    }
    if (!WritePicture(path, pngBytes, "SaveTexture")) return false;
    _nameList.list.push_back(name);
    SaveFilesList();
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
    // The file can vanish between the check and the removal. Then remove returns false without an
    // error code, and the message falls back to "no such file".
    if (!fs::remove(path, ec) || ec) {
        engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" +
                           (ec ? ec.message() : std::string("no such file")) + "]");
        return false;
    }
    decodedAhead_.erase(name);
    Unlist(name);
    return true;
}

int FileManager::RemoveTexturesExcept(const std::unordered_set<std::string>& keep) {
    // Names are collected first because erasing from the list while walking it would invalidate
    // the loop's iterators.
    std::vector<std::string> gone;
    for (const std::string& name : _nameList.list)
        if (!keep.count(name)) gone.push_back(name);
    int removed = 0;
    for (const std::string& name : gone) {
        const std::string path = CreateTexturePathFromName(name);
        std::error_code ec;
        if (!path.empty()) fs::remove(path, ec);
        if (ec) {
            engine::Log::Error("DeleteTexture: Failed! path[" + path + "] Exception[" + ec.message() + "]");
            // A file that couldn't be deleted stays listed, so a later call tries it again. One
            // that was already missing counts as removed.
            continue;
        }
        // Erased directly rather than through Unlist, which would save the preference once per
        // picture; one save follows the loop.
        std::erase(_nameList.list, name);
        _cachedTextures.erase(name);
        decodedAhead_.erase(name);
        ++removed;
    }
    if (removed > 0) {
        SaveFilesList();
        engine::Log::Info("The picture cache let go of " + std::to_string(removed) +
                          " pictures of games no longer in the catalogue");
    }
    return removed;
}

// Loading -----------------------------------------------------------------------------------

bool FileManager::LoadFrom(const std::string& path, const std::string& name, bool shared,
                           std::shared_ptr<engine::Texture>& out) {
    // Both folders share this path, but only the cache's own broken files are forgotten. A shared
    // file may belong to another game, so it is left alone and just reported.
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
    // Counted before the attempt, so failed decodes are included.
    ++decodedHere_;
    if (!engine::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kMaxPictureSide, picture,
                               error)) {
        engine::Log::Info("Failed to load image for textureName[" + name + "] in path[" + path + "]: " + error);
        if (!shared) Forget(name);
        return false;
    }
    // The prefix tells a shared texture apart from a cached one of the same name.
    out = engine::Texture::FromPicture(picture, shared ? "SharedTexture_" + name : name);
    return out != nullptr;
}

bool FileManager::TryLoadTexture(const std::string& name, std::shared_ptr<engine::Texture>& texture) {
    texture = nullptr;
    if (name.empty()) {
        engine::Log::Error("textureName is null or empty");
        return false;
    }
    // A hit skips the disk check. Names get into this map only after passing TextureExists, so no
    // validation is needed here.
    if (auto it = _cachedTextures.find(name); it != _cachedTextures.end()) {
        texture = it->second;
        return true;
    }
    if (!TextureExists(name)) return false;
    if (auto it = decodedAhead_.find(name); it != decodedAhead_.end()) {
        // Only the texture creation is left to do. The pixels are released afterwards, since the
        // texture cache takes over from here.
        texture = engine::Texture::FromPicture(it->second, name);
        decodedAhead_.erase(it);
    } else {
        // A decode still under way is abandoned and done here instead. Left in the map, its result
        // would later sit in memory beside the finished texture.
        prefetching_.erase(name);
        if (!LoadFrom(CreateTexturePathFromName(name), name, false, texture)) return false;
    }
    // A failed texture creation isn't cached, so the next request tries again.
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
        // Skips names that are already at some stage in memory. Listed is consulted instead of the
        // disk, which keeps this loop free of file access; a listed file that turns out missing is
        // caught when its job fails.
        if (!IsValidTextureName(name) || _cachedTextures.count(name) || decodedAhead_.count(name) ||
            prefetching_.count(name) || !Listed(name))
            continue;
        prefetching_[name] = engine::PictureWorker::DecodeFile(CreateTexturePathFromName(name), kMaxPictureSide);
    }
}

void FileManager::AdoptDecoded(const std::string& name, engine::RgbaPicture picture) {
    if (!IsValidTextureName(name) || picture.empty() || _cachedTextures.count(name)) return;
    // The running decode is dropped so that Update can't replace the adopted picture with its own
    // result.
    prefetching_.erase(name);
    decodedAhead_[name] = std::move(picture);
}

void FileManager::DropMemoryCaches() {
    // Textures handed out earlier live on through their shared pointers; only the cache's own
    // references go.
    _cachedTextures = {};
    _cachedSharedTextures = {};
    decodedAhead_ = {};
    // Unfinished jobs go as well, or Update would refill the cache just emptied. The files and the
    // name list are untouched, so pictures load again on demand.
    prefetching_.clear();
}

// The shared folder -------------------------------------------------------------------------

bool FileManager::SharedTextureExists(const std::string& name) const {
    const std::string path = CreateSharedTexturePathFromName(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileManager::SaveSharedTexture(const std::string& name, const engine::RgbaPicture& texture) {
    const std::string path = CreateSharedTexturePathFromName(name);
    if (path.empty()) {
        // An empty path has two possible causes, and the missing folder is named first.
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
    // Only a bad name is refused here. A plain name without a shared folder goes on to the
    // "doesn't exists" line below.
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
    // Without this, a later load would still find the deleted picture in memory.
    _cachedSharedTextures.erase(name);
    return true;
}

bool FileManager::TryLoadSharedTexture(const std::string& name, std::shared_ptr<engine::Texture>& texture) {
    texture = nullptr;
    if (name.empty()) {
        engine::Log::Error("textureName is null or empty");
        return false;
    }
    // The folder is tested before the name and the cache, so without one each non-empty name gets
    // the same message.
    if (_sharedFolderPath.empty()) {
        engine::Log::Error("sharedFolderPath is null or empty");
        return false;
    }
    if (!IsValidTextureName(name)) {
        engine::Log::Error("TryLoadSharedTexture: Failed! path[] Exception[" + Refused(name) + "]");
        return false;
    }
    if (auto it = _cachedSharedTextures.find(name); it != _cachedSharedTextures.end()) {
        texture = it->second;
        return true;
    }
    if (!SharedTextureExists(name)) return false;
    // Nothing is cached on failure, so a file that is replaced later can still load.
    if (!LoadFrom(CreateSharedTexturePathFromName(name), name, true, texture)) return false;
    _cachedSharedTextures[name] = texture;
    return true;
}

}  // namespace MeboCore
