/*
 * Runs Device's game launching, links, dialogs, quitting and gallery saving, and the lookup of the
 * desktop's pictures folder, against real files, child processes and environment variables. Apart
 * from the pictures folder test, each test builds its Harness first, since the data folder, the
 * app and its settings are reached through it. Results are checked twice where possible: by the
 * returned value, and by what is left on disk or in the log. The log is matched by substring and
 * keeps growing, so loops clear it before each case. Settings made through static calls or the
 * environment are put back by the test that changed them.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PixelImage.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

TEST(Device, InstalledGamesComeFromTheRegistryFileInTheDataFolder) {
    Harness h;
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza")) << "no registry: nothing is installed";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line reads it. The lookup above already answered false, so the true
    // below shows that a missing registry is not remembered.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << R"({"installed": ["com.mebo.pizza"]})";
    EXPECT_TRUE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.trains"));
    EXPECT_FALSE(Device::LaunchPackage("com.mebo.pizza")) << "installed, but the registry names no command";
    EXPECT_TRUE(Log::Contains("The installed game [com.mebo.pizza] names no command that starts it"));
    EXPECT_FALSE(Device::LaunchPackage("com.mebo.trains"));
    EXPECT_TRUE(Log::Contains("The game [com.mebo.trains] is not installed"));
    // Opening for output truncates, so the broken text replaces the good registry. The game found
    // a moment ago must now count as not installed: an earlier good read is not a fallback for an
    // unreadable file.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << "{broken";
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_TRUE(Log::Contains("installed_games.json couldn't be read"));
}

// Launching runs the registry's command as an argument list, without a shell, and reports
// whether it started; anything that is not an absolute program path is refused.
TEST(Device, LaunchingAnInstalledGameRunsItsCommandAndReportsTheRealResult) {
    Harness h;
    // A shell would split this name at the semicolon and the spaces. The file can appear under the
    // full name only if the argument reaches the program in one piece.
    const std::string ran = Paths::persistentDataPath() + "/ran; rm -rf x";
    // The raw string is closed around `ran` and opened again, so the path lands in the JSON
    // unescaped and must hold no quote or backslash. The other entries each break one thing: a
    // program that doesn't exist, no launch entry at all (fish), a program without an absolute
    // path, and an argument that is a number.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << R"({
        "installed": ["com.mebo.pizza", "com.mebo.trains", "com.mebo.fish", "com.mebo.shell", "com.mebo.odd"],
        "launch": { "com.mebo.pizza": ["/usr/bin/touch", ")" + ran + R"("],
                    "com.mebo.trains": ["/no/such/program"],
                    "com.mebo.shell": ["touch", "x"],
                    "com.mebo.odd": ["/usr/bin/touch", 7] } })";
    EXPECT_TRUE(Device::LaunchPackage("com.mebo.pizza"));
    // A true result means the command was started, not that it has finished, so the file may come
    // later. The wait polls for at most 200 x 10 ms, about two seconds, and stops as soon as the
    // file is there.
    for (int i = 0; i < 200 && !std::filesystem::exists(ran); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(ran)) << "the command ran, its argument taken as one file name";
    struct Case {
        const char* package;
        const char* logged;
    };
    // The first command is well formed and fails on starting; the other three are turned down
    // before that, which the logged text tells apart.
    for (const Case c : {Case{"com.mebo.trains", "couldn't be started: /no/such/program"},
                         Case{"com.mebo.fish", "names no command"}, Case{"com.mebo.shell", "names no command"},
                         Case{"com.mebo.odd", "names no command"}}) {
        // Three cases expect the same words, so a message left from one would satisfy the check of
        // the next.
        Log::Clear();
        EXPECT_FALSE(Device::LaunchPackage(c.package)) << c.package;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.package;
    }
}

TEST(Device, LinksDialogsReviewAndQuit) {
    Harness h;
    for (const char* url : {"market://details?id=x", "amzn://apps/android?p=x", "javascript:alert(1)", "file:///etc/passwd",
                            "no scheme"})
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
    // Neither program opens anything: one exits with 1 and the other with 0, so the results below
    // follow the handler's exit status alone.
    Device::SetBrowserCommand("/bin/false");
    EXPECT_FALSE(Device::OpenUrl("https://example.org")) << "a handler that fails is a failure";
    Device::SetBrowserCommand("/bin/true");
    EXPECT_TRUE(Device::OpenUrl("https://example.org"));
    // The command is set through a static call; without this line, links opened later could still
    // go to /bin/true.
    Device::SetBrowserCommand("xdg-open");

    // Headless there is no window system for a native box: nobody was asked.
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Unavailable);
    EXPECT_TRUE(Log::Contains("The dialog [Leave?] couldn't be shown"));
    // The responder answers in place of the native box, so the question that was Unavailable above
    // now gets Yes. It is taken out again below so that it doesn't answer later dialogs.
    Device::SetDialogResponder([](const std::string&) { return DialogAnswer::Yes; });
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Yes);
    Device::SetDialogResponder(nullptr);

    std::string error;
    EXPECT_FALSE(Device::RequestInAppReview(error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(h.app().quitRequested());
    // Quit returns to its caller and leaves a request on the app, which is why the test can go on
    // and read the flag.
    Device::Quit();
    EXPECT_TRUE(h.app().quitRequested());
}

// The names of the files in `folder`.
std::vector<std::string> FilesIn(const std::string& folder) {
    // With an error code passed, a folder that can't be opened gives an empty list instead of an
    // exception. Subfolders are listed too, and the order is unspecified, so a caller expecting
    // several names must sort them.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
    return names;
}

TEST(Device, TheGalleryKeepsEachPictureWholeAsAPngInItsAlbumsFolder) {
    Harness h;
    EXPECT_EQ(Paths::picturesPath(), h.dataDir() + "/Pictures") << "a run on its own data folder keeps them there";
    PixelImage image;
    image.width = 3;
    image.height = 2;
    // Six pixels of three bytes, row by row, all different: swapped channels, rows or columns
    // would show when the bytes are compared after loading.
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};

    ASSERT_EQ(Device::SaveImageToGallery(image, "Cupcake Bakery", "638396640000000000"), GalleryPermission::Granted);
    const std::string album = h.dataDir() + "/Pictures/Cupcake Bakery";
    EXPECT_EQ(FilesIn(album), std::vector<std::string>{"638396640000000000.png"}) << "no temporary file is left";
    PixelImage back;
    std::string error;
    ASSERT_TRUE(PixelImage::LoadFile(album + "/638396640000000000.png", back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, image.rgb);

    // A gallery that cannot be written (a file where its folder would be), a bad name, or no
    // picture: an error in the log and no picture.
    std::ofstream(h.dataDir() + "/Pictures/Blocked") << "a file";
    struct Case {
        const char* album;
        const char* name;
        bool withPixels;
    };
    // Each row spoils one thing. "../2" would climb out of the album and land at Pictures/2.png,
    // and the last row passes an image without pixels; the two checks after the loop look for
    // exactly those strays.
    const Case cases[] = {{"Blocked", "1", true}, {"Cupcake Bakery", "../2", true}, {"Cupcake Bakery", "2", false}};
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_EQ(Device::SaveImageToGallery(c.withPixels ? image : PixelImage{}, c.album, c.name),
                  GalleryPermission::Denied)
            << c.album;
        EXPECT_TRUE(Log::Contains("SaveImageToGallery: Failed! path[")) << c.album;
    }
    EXPECT_EQ(FilesIn(album).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() + "/Pictures/2.png"));
}

// An album name that would not be one folder of the gallery is logged, and the picture goes to
// the album named after the app instead, so saving still works.
TEST(Device, AnAlbumNameThatIsNotAPlainFolderNameFallsBackToTheAppsAlbum) {
    Harness h;
    const std::string pictures = h.dataDir() + "/Pictures";
    const std::string fallback = h.app().config().title;
    PixelImage image;
    image.width = image.height = 1;
    image.rgb = {1, 2, 3};
    struct Case {
        std::string album, logged;  // logged empty: the name is taken as it is
    };
    // Spaces and non-ASCII letters are fine. Refused are an empty name, the two dot names, either
    // slash, control characters and a name of 256 bytes, one more than common Linux file systems
    // allow. The log shows control characters as escapes: a newline becomes the four characters
    // \x0a.
    const Case cases[] = {
        {"Cupcake Bakery", ""},
        {"Pâtisserie 🧁", ""},
        {"", "[]"},
        {".", "[.]"},
        {"..", "[..]"},
        {"../Elsewhere", "[../Elsewhere]"},
        {"Cupcake/Bakery", "[Cupcake/Bakery]"},
        {"Cupcake\\Bakery", "[Cupcake\\Bakery]"},
        {"Cupcake\nBakery", "[Cupcake\\x0aBakery]"},
        {"Tab\tbed\x7f", "[Tab\\x09bed\\x7f]"},
        {std::string(256, 'a'), "[" + std::string(256, 'a') + "]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged.empty() ? c.album : c.logged);
        Log::Clear();
        // A fresh number per case, so a picture found can't be an earlier case's. The empty album
        // name is the third case, so its picture must be 3.png in the fallback album.
        const std::string name = std::to_string(++n);
        ASSERT_EQ(Device::SaveImageToGallery(image, c.album, name), GalleryPermission::Granted);
        const std::string into = c.logged.empty() ? c.album : fallback;
        EXPECT_TRUE(std::filesystem::exists(pictures + "/" + into + "/" + name + ".png"));
        EXPECT_EQ(Log::Contains("SaveImageToGallery: the album name " + c.logged +
                                " is not a plain folder name; the picture goes to the album [" + fallback + "]"),
                  !c.logged.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(pictures + "/1.png")) << "nothing in the gallery's root";
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() + "/Elsewhere"));
    // Eleven saves must leave just three albums. The expected list is written in sorted order with
    // the app's title first, so a title sorting after "Cupcake Bakery" would need it reordered.
    std::vector<std::string> albums = FilesIn(pictures);
    std::sort(albums.begin(), albums.end());
    EXPECT_EQ(albums, (std::vector<std::string>{fallback, "Cupcake Bakery", "Pâtisserie 🧁"}));
}

// Temporary pictures that copies of the game left when they died are removed when the next
// picture is saved; a running copy's, one still fresh, and files of other names stay.
TEST(Device, SavingAPictureRemovesTheTemporaryFilesOfDeadCopies) {
    Harness h;
    const std::string album = h.dataDir() + "/Pictures/Cupcake Bakery";
    std::filesystem::create_directories(album);
    // Gives an id that did belong to a process and no longer does. The child leaves by _exit, so
    // it runs none of the test program's exit handlers and flushes no copied output; the wait then
    // reaps it, as an unreaped child would still hold its id.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    // The first process runs since the machine started, long before the file below was written.
    const std::string deadId = std::to_string(dead), liveId = "1";
    // Also places the file before this process's own start, provided the test program has run for
    // less than 90 seconds; the row with its own id relies on that.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(90);
    struct Case {
        std::string name;
        bool stale;  // written a minute and a half ago
        bool removed;
    };
    // Removal needs everything at once: a picture name, ".png.tmp-", an id of digits only, enough
    // age, and no running process that could have written it. The rows that stay each miss one of
    // these.
    const Case cases[] = {
        {"638396640000000000.png.tmp-" + deadId, true, true},
        {"638396640000000001.png.tmp-" + std::to_string(::getpid()), true, true},  // an earlier holder of this id
        {"638396640000000002.png.tmp-" + liveId, true, false},                     // a running copy's
        {"638396640000000003.png.tmp-" + deadId, false, false},                    // written a moment ago
        {"638396640000000004.png.tmp-" + deadId + "x", true, false},
        {"638396640000000005.png.tmp-", true, false},
        {".png.tmp-" + deadId, true, false},
        {"notes.txt.tmp-" + deadId, true, false},
        {"638396640000000006.png", true, false},
    };
    for (const Case& c : cases) {
        // The stream is closed before the time is set back; a write at a later close would make
        // the file fresh again.
        std::ofstream(album + "/" + c.name) << "half a picture";
        if (c.stale) std::filesystem::last_write_time(album + "/" + c.name, old);
    }
    // Matches in name, age and dead id, but is a folder, so it must stay.
    std::filesystem::create_directories(album + "/folder.png.tmp-" + deadId);
    std::filesystem::last_write_time(album + "/folder.png.tmp-" + deadId, old);

    PixelImage image;
    image.width = image.height = 1;
    image.rgb = {1, 2, 3};
    // This save triggers the clean-up. Its name is in none of the rows, so it can't overwrite a
    // file being checked.
    ASSERT_EQ(Device::SaveImageToGallery(image, "Cupcake Bakery", "638396640000000009"), GalleryPermission::Granted);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(album + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(album + "/folder.png.tmp-" + deadId));
    EXPECT_TRUE(std::filesystem::exists(album + "/638396640000000009.png"));
    EXPECT_TRUE(Log::Contains("SaveImageToGallery: removed a stale temporary file " + album +
                              "/638396640000000000.png.tmp-" + deadId));
}

// The desktop's pictures folder: the environment's, else the user's folder list, else ~/Pictures.
TEST(Device, ThePicturesFolderFollowsTheDesktopsSettings) {
    const std::string root = ::testing::TempDir() + "pictures-folder";
    std::filesystem::create_directories(root + "/config");
    std::ofstream(root + "/config/user-dirs.dirs") << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::filesystem::create_directories(root + "/absolute");
    std::ofstream(root + "/absolute/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    using Value = std::optional<std::string>;
    // The order matters: the loop below sets these by index from pictures, config and home, and
    // `saved` is restored by the same index.
    const char* const names[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    // An unset variable is kept apart from an empty one, so restoring can unset it again. The
    // value is copied because later changes to the environment may invalidate getenv's pointer.
    std::vector<Value> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        saved.push_back(v ? Value(v) : std::nullopt);
    }
    auto set = [](const char* name, const Value& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    struct Case {
        Value pictures, config, home;
        std::string want;
    };
    std::filesystem::create_directories(root + "/relative");
    std::ofstream(root + "/relative/user-dirs.dirs") << "XDG_PICTURES_DIR=\"Bilder\"\n";
    std::filesystem::create_directories(root + "/glued");
    // No slash follows $HOME here, so the entry is not a path under the home folder and is passed
    // over.
    std::ofstream(root + "/glued/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOMEBilder\"\n";
    // In the second row "Pictures" is relative, so the list in root/config is read, and its
    // "$HOME/Bilder" with home /home/kid gives /home/kid/Bilder. With no usable home and nothing
    // else set, the answer is an empty string.
    const Case cases[] = {
        {"/media/pics", root + "/config", "/home/kid", "/media/pics"},
        // A relative value anywhere would depend on the folder the game starts in: passed over.
        {"Pictures", root + "/config", "/home/kid", "/home/kid/Bilder"},
        {"./pics", root + "/none", "/home/kid", "/home/kid/Pictures"},
        {std::nullopt, root + "/relative", "/home/kid", "/home/kid/Pictures"},
        {std::nullopt, root + "/glued", "/home/kid", "/home/kid/Pictures"},
        {std::nullopt, "config", root, root + "/Pictures"},  // a relative config folder: ~/.config
        {std::nullopt, std::nullopt, "kid", ""},
        {std::nullopt, root + "/config", "/home/kid", "/home/kid/Bilder"},
        {std::nullopt, root + "/absolute", "/home/kid", "/srv/photos"},
        {std::nullopt, root + "/none", "/home/kid", "/home/kid/Pictures"},
        {std::nullopt, std::nullopt, root, root + "/Pictures"},  // ~/.config holds no list
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        set(names[0], c.pictures);
        set(names[1], c.config);
        set(names[2], c.home);
        // EXPECT rather than ASSERT: a fatal failure would return from the test before the
        // environment is restored and the folder removed.
        EXPECT_EQ(Paths::DesktopPicturesFolder(), c.want) << c.config.value_or("(no config)");
    }
    for (size_t i = 0; i < saved.size(); ++i) set(names[i], saved[i]);
    std::filesystem::remove_all(root);
}

}  // namespace
