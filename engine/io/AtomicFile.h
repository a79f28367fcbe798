// Writing a file so that a crash at any moment leaves either the old file or the whole new one:
// the content goes to a temporary file in the same folder, is synced, renamed over the file,
// and the folder is synced.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// `temporary` must be in the folder of `path`, and a name only this writer uses; a new file
// gets `mode` (less the umask). On failure the file at `path` is untouched, the temporary file
// is removed, and `error` says which step failed and why.
bool WriteFileAtomically(const std::string& path, std::string_view content, const std::string& temporary,
                         std::string& error, unsigned mode = 0600);
// Makes a rename or unlink in `folder` durable. Filesystems that cannot sync a folder say so
// with EINVAL; they order metadata themselves, which counts as success.
bool SyncFolder(const std::string& folder, std::string& error);

}  // namespace engine
