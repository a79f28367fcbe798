/*
 * Carries out requests that leave the game: opening links, starting other installed games, asking
 * a yes/no question and saving pictures to the user's gallery. Child processes are started with
 * posix_spawn and an explicit argument list, and each is reaped after it ends. Names, links and
 * JSON are checked before use, and failures come back as a return value, with the reason usually
 * only in the log. The installed-games file is read afresh on each query, so a change to it counts
 * from the next call.
 */
#include "engine/platform/Device.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/PixelImage.h"
#include "engine/platform/App.h"

// POSIX leaves this declaration to the program. Passing it to the spawn calls gives the child this
// process's environment.
extern char** environ;

namespace engine {
namespace {

std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// True guarantees that `out` is an object whose "installed" is an array, so callers index it
// without further checks. An unreadable file returns false without a message here; malformed JSON
// is logged.
bool InstalledList(nlohmann::json& out) {
    std::string text;
    if (!Assets::ReadText(Paths::persistentDataPath() + "/installed_games.json", text)) return false;
    std::string error;
    if (!ParseJson(text, out, error, false)) {
        Log::Error("installed_games.json couldn't be read: " + error);
        return false;
    }
    return out.is_object() && out.contains("installed") && out["installed"].is_array();
}

// A name that stays one entry inside its folder: not empty, not "." or "..", without a path
// separator or a control character, and no longer than a file system takes.
bool IsPlainName(const std::string& name) {
    // size() counts bytes, not characters, so a name in a multi-byte encoding reaches the limit of
    // 255 with fewer letters.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        // Plain char may be signed; without the cast, bytes from 0x80 up (any non-ASCII UTF-8
        // letter) would be negative and count as control characters.
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f || c == '/' || c == '\\';
    });
}

// `text` as one log line: control characters written as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        // The high four bits, then the low four: a newline, 0x0a, gives digits 0 and 10 and is
        // written as \x0a.
        out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
    return out;
}

// The album the pictures go to when the one asked for is not a plain name: the app's own name.
std::string DefaultAlbum() {
    // The title is checked too, since it may itself hold a slash. Either result therefore passes
    // IsPlainName, and the caller can use it as a folder name as it is.
    const App* app = App::Current();
    if (app && IsPlainName(app->config().title)) return app->config().title;
    return "Snapshots";
}

}  // namespace

// Only web and mail links go through. The call blocks until the opener process ends, and is true
// only when that process exits with status 0.
bool Device::OpenUrl(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Info("No application handles the link [" + url + "]");
        return false;
    }
    if (url.find_first_of("\r\n") != std::string::npos) return false;
    // argv takes pointers to mutable characters, hence the local copies. The link is a single
    // argument and no shell reads it, so characters such as & or ; in it have no special meaning.
    std::string program = browser_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("The link [" + url + "] couldn't be opened: no " + program);
        return false;
    }
    // The browser opener returns quickly; reap it so no zombie is left behind.
    int status = 0;
    // The exit status means something only after a normal exit, so WIFEXITED has to be tested
    // before WEXITSTATUS.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("The link [" + url + "] couldn't be opened by " + program);
        return false;
    }
    return true;
}

bool Device::IsPackageInstalled(const std::string& packageName) {
    nlohmann::json list;
    if (!InstalledList(list)) return false;
    const auto& games = list["installed"];
    // Names match exactly, including case. An entry that is not a string compares unequal rather
    // than throwing.
    return std::any_of(games.begin(), games.end(), [&](const nlohmann::json& g) { return g == packageName; });
}

// A game needs two things in the file: its name in "installed" and an argument list under its name
// in "launch". True means that the process was started, not how it fared afterwards.
bool Device::LaunchPackage(const std::string& packageName) {
    nlohmann::json list;
    if (!InstalledList(list) || !std::any_of(list["installed"].begin(), list["installed"].end(),
                                             [&](const nlohmann::json& g) { return g == packageName; })) {
        Log::Error("The game [" + packageName + "] is not installed");
        return false;
    }
    // The command is an argument list started as it stands, never through a shell: its first
    // element is the program's absolute path.
    std::vector<std::string> command;
    if (list.contains("launch") && list["launch"].is_object() && list["launch"].contains(packageName)) {
        const nlohmann::json& given = list["launch"][packageName];
        if (given.is_array())
            for (const nlohmann::json& arg : given) {
                if (!arg.is_string()) {
                    // One argument that is not a string discards the whole command, so that a
                    // shortened one is never run. An empty list thus stands for every unusable
                    // entry: missing, not an array, or with a bad element.
                    command.clear();
                    break;
                }
                command.push_back(arg.get<std::string>());
            }
    }
    // The order matters: front() is undefined on an empty vector or string, so each emptiness test
    // comes before the access it protects.
    if (command.empty() || command.front().empty() || command.front().front() != '/') {
        Log::Error("The installed game [" + packageName + "] names no command that starts it");
        return false;
    }
    std::vector<char*> argv;
    // These pointers refer to the strings inside `command`, which must stay alive and unchanged
    // until the spawn call returns.
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and unlike posix_spawnp it
    // does not search PATH.
    if (const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        Log::Error("The installed game [" + packageName + "] couldn't be started: " + command.front() + ": " +
                   std::strerror(error));
        return false;
    }
    // The game runs on its own; a waiter reaps it when it ends so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only that case is retried.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    Log::Info("Launched the installed game [" + packageName + "]");
    return true;
}

DialogAnswer Device::AskYesNo(const std::string& title, const std::string& message, const std::string& yes,
                              const std::string& no) {
    // A responder answers in place of the window and comes before the headless check, so questions
    // can be answered without a display. It is given the title only.
    if (responder_) return responder_(title);
    if (const App* app = App::Current(); !app || app->config().headless) {
        Log::Warning("The dialog [" + title + "] couldn't be shown: no window system");
        return DialogAnswer::Unavailable;
    }
    // The numbers 0 and 1 are the button ids that SDL reports back. Escape presses the "no" button
    // and Return the "yes" button.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, SDL_GL_GetCurrentWindow(), title.c_str(),
                                  message.c_str(), 2, buttons, nullptr};
    // Stays -1, or is set to it by SDL, when the box is closed without a button, which gives
    // Dismissed below.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        Log::Warning(std::string("The dialog [") + title + "] couldn't be shown: " + SDL_GetError());
        return DialogAnswer::Unavailable;
    }
    return pressed == 1 ? DialogAnswer::Yes : pressed == 0 ? DialogAnswer::No : DialogAnswer::Dismissed;
}

bool Device::RequestInAppReview(std::string& error) {
    // There is no review flow here, so each call fails and hands the caller the reason.
    error = "the in-app review flow is not available on this device";
    return false;
}

GalleryPermission Device::SaveImageToGallery(const PixelImage& image, const std::string& album,
                                             const std::string& fileName) {
    // A bad album name is replaced and the save goes on, whereas a bad file name ends it. Any
    // failure returns Denied, whatever its cause; the log tells them apart.
    std::string albumName = album;
    if (!IsPlainName(albumName)) {
        albumName = DefaultAlbum();
        Log::Warning("SaveImageToGallery: the album name [" + Printable(album) +
                     "] is not a plain folder name; the picture goes to the album [" + albumName + "]");
    }
    const std::string folder = Paths::picturesPath() + "/" + albumName;
    // Built before the checks so that `failed` can name it in the log. Printable keeps that log
    // entry on one line; a file name that passes IsPlainName has no control characters and comes
    // through unchanged.
    const std::string path = folder + "/" + Printable(fileName) + ".png";
    auto failed = [&](const std::string& why) {
        Log::Error("SaveImageToGallery: Failed! path[" + path + "] Exception[" + why + "]");
        return GalleryPermission::Denied;
    };
    if (Paths::picturesPath().empty()) return failed("there is no pictures folder");
    if (!IsPlainName(fileName)) return failed("the file name must be a plain name");
    std::string bytes, error;
    if (!image.EncodePng(bytes, error)) return failed("the picture cannot be encoded: " + error);
    std::error_code ec;
    // A folder that already exists is not an error, so later saves to the same album pass through
    // here too.
    std::filesystem::create_directories(folder, ec);
    if (ec) return failed("cannot make the folder " + folder + ": " + ec.message());
    // Pictures a copy of the game left half-written when it died. A minute's grace keeps a live
    // copy's, even one whose process this one cannot see.
    for (const std::string& stale : RemoveStaleTemporaries(folder, ".png.tmp-", 60))
        Log::Info("SaveImageToGallery: removed a stale temporary file " + stale);
    // The temporary name does not end in .png, so a half-written one is never taken for a picture.
    if (!WriteFileAtomically(path, bytes, path + ".tmp-" + std::to_string(::getpid()), error, 0644))
        return failed(error);
    Log::Info("Saved to the gallery: " + path);
    return GalleryPermission::Granted;
}

void Device::Quit() {
    // Does nothing while no quit handler is set.
    if (quit_) quit_();
}

}  // namespace engine
