/*
 * Exercises the desktop side of the device layer through real files, processes and environment
 * variables. Tests write a registry or settings file, call Device or Paths, and compare the
 * returned value with the log or with what appeared on disk. The harness supplies the data folder
 * that the registry and the pictures live in. The browser command, the dialog responder and the
 * environment outlive a single test, so the tests that change them put them back.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PixelImage.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

TEST(Device, InstalledGamesComeFromTheRegistryFileInTheDataFolder) {
    Harness h;
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza")) << "no registry: nothing is installed";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call. The answer changes from the one above, so the absence of a registry is not
    // remembered.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << R"({"installed": ["com.mebo.pizza"]})";
    EXPECT_TRUE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.trains"));
    EXPECT_FALSE(Device::LaunchPackage("com.mebo.pizza")) << "installed, but the registry names no command";
    EXPECT_TRUE(Log::Contains("The installed game [com.mebo.pizza] names no command that starts it"));
    EXPECT_FALSE(Device::LaunchPackage("com.mebo.trains"));
    EXPECT_TRUE(Log::Contains("The game [com.mebo.trains] is not installed"));
    // Overwrites the good registry. Unreadable JSON counts as nothing installed and leaves a log
    // line, even though the same package was found a moment ago.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << "{broken";
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_TRUE(Log::Contains("installed_games.json couldn't be read"));
}

// Launching runs the registry's command as an argument list, without a shell, and reports
// whether it started; anything that is not an absolute program path is refused.
TEST(Device, LaunchingAnInstalledGameRunsItsCommandAndReportsTheRealResult) {
    Harness h;
    // The semicolon and spaces are part of the file name. A shell given this text would split it
    // and touch only the part before the semicolon, so finding the whole name proves the argument
    // arrived in one piece.
    const std::string ran = Paths::persistentDataPath() + "/ran; rm -rf x";
    // The raw string is closed and reopened around `ran`, and the quotes on either side of the gap
    // become the JSON string's own. The path goes in unescaped, so it must hold no quote or
    // backslash.
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << R"({
        "installed": ["com.mebo.pizza", "com.mebo.trains", "com.mebo.fish", "com.mebo.shell", "com.mebo.odd"],
        "launch": { "com.mebo.pizza": ["/usr/bin/touch", ")" + ran + R"("],
                    "com.mebo.trains": ["/no/such/program"],
                    "com.mebo.shell": ["touch", "x"],
                    "com.mebo.odd": ["/usr/bin/touch", 7] } })";
    EXPECT_TRUE(Device::LaunchPackage("com.mebo.pizza"));
    // The launch reports that the program started, not that it finished, so the file is polled for
    // up to 200 x 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(ran); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(ran)) << "the command ran, its argument taken as one file name";
    struct Case {
        const char* package;
        const char* logged;
    };
    // In turn: an absolute path with no program behind it, an installed game with no launch entry,
    // a program name without a path, and an argument that is a number instead of a string. Only
    // the first gets as far as a failed start.
    for (const Case c : {Case{"com.mebo.trains", "couldn't be started: /no/such/program"},
                         Case{"com.mebo.fish", "names no command"}, Case{"com.mebo.shell", "names no command"},
                         Case{"com.mebo.odd", "names no command"}}) {
        // Three rows expect the same text, so without clearing, an earlier row's line would
        // satisfy a later one.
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
    // /bin/false exits with a failure and /bin/true with success, whatever their arguments, so the
    // two results below must come from the command's exit status and no browser opens.
    Device::SetBrowserCommand("/bin/false");
    EXPECT_FALSE(Device::OpenUrl("https://example.org")) << "a handler that fails is a failure";
    Device::SetBrowserCommand("/bin/true");
    EXPECT_TRUE(Device::OpenUrl("https://example.org"));
    Device::SetBrowserCommand("xdg-open");

    // Headless there is no window system for a native box: nobody was asked.
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Unavailable);
    EXPECT_TRUE(Log::Contains("The dialog [Leave?] couldn't be shown"));
    Device::SetDialogResponder([](const std::string&) { return DialogAnswer::Yes; });
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Yes);
    // Clears the responder so that later dialogs are not answered Yes by this test.
    Device::SetDialogResponder(nullptr);

    std::string error;
    EXPECT_FALSE(Device::RequestInAppReview(error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(h.app().quitRequested());
    // Quitting only raises a request that the app can read; the process goes on, which is why the
    // next line can check it.
    Device::Quit();
    EXPECT_TRUE(h.app().quitRequested());
}

// The names of the files in `folder`.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception. The order of the names is unspecified, so compare whole lists only when one file
    // is expected.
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
    // Three bytes per pixel, 3 x 2 x 3 = 18 in all. The pixels all differ, so swapped channels or
    // flipped rows would fail the comparison after loading.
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
    // The second album would climb out of the pictures folder into the data folder, and the last
    // check of this test looks for it there.
    const Case cases[] = {{"Blocked", "1", true}, {"../Elsewhere", "1", true}, {"Cupcake Bakery", "2", false}};
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_EQ(Device::SaveImageToGallery(c.withPixels ? image : PixelImage{}, c.album, c.name),
                  GalleryPermission::Denied)
            << c.album;
        EXPECT_TRUE(Log::Contains("SaveImageToGallery: Failed! path[")) << c.album;
    }
    // The failed save into this same album left neither an empty picture nor a partial file
    // behind.
    EXPECT_EQ(FilesIn(album).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() + "/Elsewhere"));
}

// The desktop's pictures folder: the environment's, else the user's folder list, else ~/Pictures.
TEST(Device, ThePicturesFolderFollowsTheDesktopsSettings) {
    const std::string root = ::testing::TempDir() + "pictures-folder";
    std::filesystem::create_directories(root + "/config");
    // $HOME is written literally into the file; the reader has to expand it from the HOME set by
    // each case.
    std::ofstream(root + "/config/user-dirs.dirs") << "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::filesystem::create_directories(root + "/absolute");
    std::ofstream(root + "/absolute/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    using Value = std::optional<std::string>;
    // The order matters: the indices 0, 1 and 2 are matched by hand to a case's pictures, config
    // and home, and to the saved values.
    const char* const names[] = {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"};
    std::vector<Value> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // Copied at once, since later changes to the environment may invalidate the pointer from
        // getenv. An unset variable is kept apart from an empty one, so it can be unset again.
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
    // Each row removes or redirects one source: the variable wins over the list, then a list with
    // $HOME, one with an absolute path, a config folder that doesn't exist, and finally no HOME at
    // all, which gives an empty path.
    const Case cases[] = {
        {"/media/pics", root + "/config", "/home/kid", "/media/pics"},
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
        EXPECT_EQ(Paths::DesktopPicturesFolder(), c.want) << c.config.value_or("(no config)");
    }
    // The checks above are EXPECTs, so a mismatch doesn't return early and the environment is
    // still restored for later tests.
    for (size_t i = 0; i < saved.size(); ++i) set(names[i], saved[i]);
    std::filesystem::remove_all(root);
}

}  // namespace
