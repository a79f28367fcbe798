// Device services on the desktop bridge: links, installed games, the native yes/no dialog,
// the in-app review flow, saving pictures to the gallery and quitting.
//
// Links: http and https (and mailto) go to the browser command (xdg-open by default); any
// other scheme (a store's app link such as market://) has no handler on the desktop and fails,
// so callers fall back to a web page.
// Installed games: a small registry file in the data folder, installed_games.json:
//   { "installed": ["com.mebo.pizza", "com.mebo.trains"],
//     "launch": { "com.mebo.pizza": ["/opt/pizza/bin/pizza", "--fullscreen"] } }
// "launch" names, per package, the command that starts it: an argument list whose first element
// is the program's absolute path, run as it stands (no shell). A package without one cannot be
// launched, so callers open its store page.
// The gallery: the pictures folder (Paths::picturesPath()), one folder per album.
#pragma once
#include <functional>
#include <string>

namespace engine {

struct PixelImage;

// Unavailable: the native box could not be shown at all (no window system, or one that cannot
// draw it), so nobody was asked; callers ask some other way.
enum class DialogAnswer { Yes, No, Dismissed, Unavailable };
// What a gallery save gives: whether the picture went in, or the user still has to be asked.
enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };

class Device {
public:
    // True when something took the link. The link reaches the handler as one argument, never
    // through a shell.
    static bool OpenUrl(const std::string& url);
    // The program links are handed to (a setting; tests point it at a recorder).
    static void SetBrowserCommand(std::string command) { browser_ = std::move(command); }
    static const std::string& browserCommand() { return browser_; }

    static bool IsPackageInstalled(const std::string& packageName);
    // Starts the installed game's command. False, logged, when the package is not installed,
    // names no command, or the program could not be started.
    static bool LaunchPackage(const std::string& packageName);

    // Shows a native yes/no message box and waits for the answer. Escape and closing dismiss it.
    // Headless, or when the window system cannot show the box (an X server without the fonts
    // it needs), it is not shown: logged, and the answer is Unavailable.
    static DialogAnswer AskYesNo(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& no);
    // Tests answer the dialog themselves; empty restores the native box.
    static void SetDialogResponder(std::function<DialogAnswer(const std::string& title)> responder) {
        responder_ = std::move(responder);
    }

    // The store's review flow is not available on the desktop: false, with the reason.
    static bool RequestInAppReview(std::string& error);

    // Saves `image` as "<fileName>.png" in the gallery's album `album` (made when missing). The
    // file appears whole or not at all: it is written beside its place ("<fileName>.png.tmp-<pid>")
    // and renamed into it; such files that copies of the game left when they died are removed
    // first. An album name that is not a plain folder name (empty, "." or "..", with a path
    // separator or a control character) is logged and the app's own name is used instead.
    // Granted when it is there; a gallery that cannot be written, or a file name that is not a
    // plain name, is logged as an error and Denied. The desktop never asks, so never ShouldAsk.
    // Frame thread, one save at a time.
    static GalleryPermission SaveImageToGallery(const PixelImage& image, const std::string& album,
                                                const std::string& fileName);

    // Asks the frame loop to end the run after this frame.
    static void Quit();
    static void SetQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }

private:
    static inline std::string browser_ = "xdg-open";
    static inline std::function<DialogAnswer(const std::string&)> responder_;
    static inline std::function<void()> quit_;
};

}  // namespace engine
