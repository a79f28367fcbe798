// Writing a file so that a crash at any moment leaves either the old file or the whole new one:
// the content goes to a temporary file in the same folder, is synced, renamed over the file,
// and the folder is synced.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `temporary` must be in the folder of `path`, and a name only this writer uses; a new file
// gets `mode` (less the umask). On failure the file at `path` is untouched, the temporary file
// is removed, and `error` says which step failed and why.
bool WriteFileAtomically(const std::string& path, std::string_view content, const std::string& temporary,
                         std::string& error, unsigned mode = 0600);
// Makes a rename or unlink in `folder` durable. Filesystems that cannot sync a folder say so
// with EINVAL; they order metadata themselves, which counts as success.
bool SyncFolder(const std::string& folder, std::string& error);

// Deletes the temporary files that writers in processes now gone left in `folder`: regular
// files whose name holds `marker` (the last time it appears) followed by the decimal id of
// the process that wrote it, then the end of the name or '-' and anything: ".png.tmp-"
// matches "a.png.tmp-4242" and "a.png.tmp-4242-7-1", not "a.png.tmp" or "a.png.tmp-x".
// A file whose process still runs is kept, unless that process started after the file was
// last written (its id was reused); where a process's start cannot be read, it is kept.
// A file written less than `minAgeSeconds` ago is kept whatever its writer, for folders that
// copies of the game this one cannot see (another process namespace) may be writing into.
// Returns the paths deleted; a folder that cannot be read deletes nothing.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, std::string_view marker,
                                                int64_t minAgeSeconds = 0);

}  // namespace engine
