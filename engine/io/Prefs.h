// The stored-preference store: integers and texts by key, kept in one JSON file
//   {"version": 1, "ints": {"character index": 2}, "strings": {"mebocore_country": "FR"}}
//
// Notes:
// - A key holds either an integer or a text; setting one kind replaces the other, and
//   reading a key as the other kind gives the default.
// - Saving is atomic and durable: the new content goes to "<file>.tmp-<process id>" in the same
//   folder, is synced, renamed over the file, and the folder is synced. A crash at any moment
//   leaves the complete old or the complete new file. Open() deletes a leftover "<file>.tmp*".
// - One copy of the game writes the file: Open() takes the lock "<file>.lock" until Close().
//   A second copy started on the same data folder reads the file, says so in the log, and
//   keeps its own changes in memory only; it never writes, deletes or moves a file there.
// - A file that cannot be read or parsed is logged, moved aside to "<file>.corrupt-<unix time>"
//   (with "-1", "-2"... when that name is taken) and the store starts empty; it is never
//   overwritten in place.
// - A failed save is logged, leaves the old file as it was and keeps the store dirty, so the
//   next Flush() tries again. A disk that keeps failing logs once per distinct reason.
// - Nothing here throws. The store is guarded by a mutex, so any thread may call it.
#pragma once
#include <string>

namespace engine {

// Every change is on disk by the end of the frame in which it was made: the frame loop calls
// Flush() once per frame.
class Prefs {
  public:
    // Loads the file (absent = empty store), creating its folder when missing. An open store
    // is flushed and closed first. Changes made while no store was open are dropped.
    static void Open(const std::string& filePath);
    // Flushes, then forgets the store (values and path).
    static void Close();
    // Without an open store the values live in memory only; the first change logs a warning.
    static bool IsOpen();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Texts and keys are stored as UTF-8; ill-formed bytes are replaced by U+FFFD (with a warning).
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes if anything changed since the last successful write. True when the disk holds
    // the current state (always false without an open store).
    static bool Flush();
    // True without an open store, or while another copy of the game holds the file's lock.
    static bool IsMemoryOnly();
    // True while there are changes the disk does not hold yet.
    static bool IsDirty();
    // The path given to Open(), or empty.
    static const std::string& FilePath();
};

}  // namespace engine
