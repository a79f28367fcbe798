// The picture cache: downloaded pictures (the icons and banners of the studio's other games)
// kept as PNG files in the data folder, "<data>/Cache/Pictures/<name>.png", so they survive restarts. A list
// of the names written is kept in the preferences ("MeboCore_FilesList") and checked against
// the disk whenever a name is asked about; decoded pictures are held in a memory cache that
// is dropped on every scene change and on low memory.
//
// Notes:
// - A name is used as a file name only when it is a plain one (letters, digits, '_', '-', '.',
//   at most 128 bytes, not "." or ".."): anything else is refused with the operation's failure
//   line and no file is touched, so nothing is ever read or written outside the cache folder.
// - Files are written to a temporary file and renamed into place: a crash never leaves a
//   torn picture, and a failed write is reported and leaves the list unchanged.
// - A cached file that cannot be read or decoded is deleted, so the next fetch downloads it
//   again rather than finding the broken file.
// - Only regular files count as pictures. Anything else at a picture's place (a folder, a FIFO,
//   a device, a symbolic link) is removed when its name is asked about or the folder is tidied;
//   a link is removed itself and never followed, so nothing outside the folder is read or removed.
// - The folder is tidied a batch of entries per frame: at start, temporary files of writers that
//   are gone ("<name>.png.tmp-<pid>" whose process no longer runs) and entries that are not regular
//   files; after each catalogue pass (RemoveTexturesExcept), also pictures neither listed nor kept.
// - The list holds at most kMaxListedNames names; a longer stored list keeps its newest names,
//   and the files of the rest are tidied away as unlisted pictures are.
// - A picture the folder cannot take (a read-only or missing folder) is held in memory for the
//   rest of the session (KeepInMemory), as its bytes, decoded again after each scene change.
// - Pictures are decoded only when their header's sides are at most kMaxPictureSide.
// - TryLoadTexture and GetSprite work on the frame thread and decode on the spot a picture
//   not decoded ahead; Prefetch() decodes ahead on a worker so the frame thread only uploads.
// - The desktop flavour has no folder shared with other apps: the shared operations fail,
//   with "sharedFolderPath is null or empty" where the load says so.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/io/Picture.h"
#include "engine/io/PictureWorker.h"
#include "engine/render/Texture.h"
#include "frame/Singletons.h"

namespace MeboCore {

struct NameList {
    std::vector<std::string> list;
    template <class V>
    void Fields(V& v) {
        v("list", list);
    }
};

class FileManager : public engine::Component, public PersistentManager<FileManager> {
    ENGINE_COMPONENT(FileManager)
public:
    static constexpr const char* SETTINGS_KEY = "MeboCore_FilesList";
    // The largest width or height a cached picture may declare.
    static constexpr int kMaxPictureSide = 2048;
    // Longest cache name, in bytes.
    static constexpr size_t kMaxNameLength = 128;
    // The most names the list holds: far more pictures than any catalogue names.
    static constexpr size_t kMaxListedNames = 65536;
    // Folder entries looked at per frame while the folder is tidied.
    static constexpr int kTidyBatch = 128;

    template <class V>
    void Fields(V&) {}

    // False until the stored name list has been read (the step before the first frame).
    bool IsReady() const { return isReady_; }
    const std::vector<std::string>& GetFilesList() const { return _nameList.list; }
    // Reads the stored name list again, replacing the one in memory (the step before the first
    // frame calls it). Linear in the stored list's length.
    void LoadFilesList();

    // Whether the picture is on disk, mending the list on the way (a file on disk but not
    // listed is listed, a listed name without a file is unlisted; both are logged).
    bool TextureExists(const std::string& textureName);
    // "<folder>/<name>.png"; empty when the name is not a plain file name (or, for the shared
    // one, when there is no shared folder).
    std::string CreateTexturePathFromName(const std::string& textureName) const;
    std::string CreateSharedTexturePathFromName(const std::string& textureName) const;
    // Writes a new picture (never over an existing one) and lists it. False, logged, when the
    // name is taken or refused, or the write failed (the list is then unchanged).
    bool SaveTexture(const std::string& textureName, const engine::RgbaPicture& texture);
    // The same for PNG bytes already checked to decode (the download path keeps the bytes).
    bool SaveTextureBytes(const std::string& textureName, const std::string& pngBytes);
    bool DeleteTexture(const std::string& textureName);
    // The decoded picture from the memory cache, or read and decoded now. False, logged, when
    // there is none; a file that does not read or decode is deleted and unlisted.
    bool TryLoadTexture(const std::string& textureName, std::shared_ptr<engine::Texture>& texture);
    // A sprite over the whole picture (Utils::CreateSprite), or null with "No texture found with name ...".
    engine::SpritePtr GetSprite(const std::string& textureName);

    bool SharedTextureExists(const std::string& textureName) const;
    bool SaveSharedTexture(const std::string& textureName, const engine::RgbaPicture& texture);
    bool DeleteSharedTexture(const std::string& textureName);
    bool TryLoadSharedTexture(const std::string& textureName, std::shared_ptr<engine::Texture>& texture);

    // Plain file names only; see the notes above.
    static bool IsValidTextureName(const std::string& textureName);
    // Decodes these cached pictures on the picture worker, so a later TryLoadTexture only uploads.
    void Prefetch(const std::vector<std::string>& textureNames);
    // Takes a picture decoded elsewhere (the download path) into the memory cache.
    void AdoptDecoded(const std::string& textureName, engine::RgbaPicture picture);
    // Lists a picture that the picture worker has just written for this name.
    void RecordWritten(const std::string& textureName);
    // Deletes every listed picture whose name is not in `keep` (games gone from the catalogue)
    // at once, then tidies the folder of unlisted pictures not in `keep` over the next frames.
    int RemoveTexturesExcept(const std::unordered_set<std::string>& keep);
    // Holds a picture whose file could not be written (`why`, logged as a warning) for the rest
    // of the session: TryLoadTexture and Prefetch find it as they find a cached file.
    void KeepInMemory(const std::string& textureName, std::vector<uint8_t> bytes, engine::RgbaPicture decoded,
                      const std::string& why);
    bool IsHeldInMemory(const std::string& textureName) const { return heldInMemory_.count(textureName) > 0; }
    // True while the folder is being tidied.
    bool IsTidying() const { return tidying_.Running(); }
    // Both memory caches (scene unloads and the low-memory notice call it).
    void DropMemoryCaches();

    // Counters for tests and benchmarks: files read from disk, decodes done on the frame thread.
    int filesRead() const { return filesRead_; }
    int decodedOnFrameThread() const { return decodedHere_; }
    const std::string& folderPath() const { return _folderPath; }
    const std::string& sharedFolderPath() const { return _sharedFolderPath; }

    // Changed only through the operations above, which keep listed_ (its lookup) in step.
    NameList _nameList;
    std::string _folderPath;
    std::string _sharedFolderPath;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SaveFilesList();
    bool Listed(const std::string& name) const { return listed_.count(name) > 0; }
    void List(const std::string& name);
    void Forget(const std::string& name);
    void Unlist(const std::string& name);
    bool WritePicture(const std::string& path, const std::string& png, const char* what);
    bool LoadFrom(const std::string& path, const std::string& name, bool shared, std::shared_ptr<engine::Texture>& out);
    // Whether a regular file stands at the picture's place; whatever else stands there is removed.
    bool RegularFileAt(const std::string& path);
    engine::Routine TidyFolder(std::optional<std::unordered_set<std::string>> keep);
    void StartTidying(std::optional<std::unordered_set<std::string>> keep);

    bool isReady_ = false;
    // The names of _nameList.list, for lookups.
    std::unordered_set<std::string> listed_;
    // Pictures the folder could not take, as their downloaded bytes.
    std::unordered_map<std::string, std::vector<uint8_t>> heldInMemory_;
    engine::RoutineHandle tidying_;
    std::unordered_map<std::string, std::shared_ptr<engine::Texture>> _cachedTextures, _cachedSharedTextures;
    // Pictures decoded off the frame thread, waiting for their first use.
    std::unordered_map<std::string, engine::RgbaPicture> decodedAhead_;
    std::unordered_map<std::string, std::shared_ptr<engine::PictureJob>> prefetching_;
    engine::Connection sceneUnloaded_, lowMemory_;
    int filesRead_ = 0, decodedHere_ = 0;
};

}  // namespace MeboCore
