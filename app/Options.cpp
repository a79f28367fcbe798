/*
 * Turns the command line into an Options value in one pass from left to right. Flags that take a
 * value pull the next argument through a shared helper, check it where a format matters, and store
 * it. The first bad argument ends the pass with a message in the caller's error string, and help
 * ends it early with success. Nothing is opened or started here; only the asset folder is
 * rewritten, to an absolute path.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/platform/Locale.h"

// Returns one string literal, so the caller has nothing to free. The default size in the text is
// typed by hand and must be kept in step with the initial values in Options.
const char* Usage() {
    return "usage: cupcake [options]\n"
           "  --headless            offscreen video, software renderer, silent audio, fixed step of 1/60 s\n"
           "  --size WxH            window size in pixels (default: 472x1024, shrunk to fit the display)\n"
           "  --data-dir DIR        preferences, cache and snapshots (default: the user's data folder)\n"
           "  --assets DIR          the game's assets folder (default: assets beside the executable,\n"
           "                        then ../share/cupcake/assets)\n"
           "  --catalogue-url BASE  the more-games catalogue server (HTTPS); BASE + more_games/portfolio_104.json\n"
           "  --scene NAME          start in this scene instead of \"Start\"\n"
           "  --seed N              seed of the random source\n"
           "  --language TAG        start as on a device set to TAG (language and region, e.g. he_IL,\n"
           "                        ar_EG, th_TH): the stored language choice is dropped and the\n"
           "                        language chosen from TAG as at first start\n"
           "  --quit-after SECONDS  exit cleanly after this much game time\n"
           "  --quit-on-scene NAME  exit cleanly once the first frame of scene NAME is drawn\n"
           "  --screenshot FILE     save the last frame as PNG at exit\n"
           "  --script FILE         play input from FILE (see README)\n"
           "  --log FILE            also write the log to FILE\n"
           "  --frame-log FILE      write each frame's CPU times and the marked moments to FILE (see README)\n"
           "  --editor              development run: platform forcing and editor log lines\n"
           "  -h, --help            print this help and exit\n";
}

namespace {
// The folder as an absolute path without a trailing slash, read against the working folder:
// whatever is built on the path later (the file address of the shipped catalogue, say) stays
// valid wherever it is used.
std::string AbsoluteFolder(const char* given) {
    // An empty argument stays empty, which Options::assets takes as the folder beside the
    // executable.
    if (!*given) return {};
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(given, ec);
    if (ec) return given;
    // Resolves "." and ".." in the text alone, so the folder need not exist and symbolic links are
    // not followed.
    path = path.lexically_normal();
    // A trailing slash leaves the path without a filename: "/home/u/assets/" becomes
    // "/home/u/assets". The root "/" has no relative part and is kept.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path.string();
}
}  // namespace

// Fields are written as their flags are met: a repeated flag keeps its last value, and after a
// failure the earlier fields remain set.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Advances the loop's own index, so the value is not read again as a flag. It is taken
        // whatever it looks like: "--scene --editor" names the scene "--editor".
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--editor") {
            o.editor = true;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char extra = 0;
            // The trailing %c matches only if something follows the height: "472x1024" gives 2,
            // "472x1024px" gives 3 and "472" gives 1. Both sides may be 64 to 8192 inclusive.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WxH, e.g. 472x1024";
                return false;
            }
            o.width = w, o.height = h;
            // Tells an explicit 472x1024 from the same default.
            o.sizeGiven = true;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (flag == "--catalogue-url") {
            if (!value(v)) return false;
            o.catalogueUrl = v;
        } else if (flag == "--language") {
            if (!value(v)) return false;
            // Parsing serves only as the check; the tag is stored as typed.
            if (engine::Locales::Parse(v).language.empty()) {
                error = "--language takes a locale tag such as he_IL or fr-CA";
                return false;
            }
            o.language = v;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v, &end, 10);
            // An empty value needs its own test, since strtoull would stop at its terminator and
            // pass it as 0. With "12x" the end pointer rests on "x".
            if (!*v || *end) {
                error = "--seed takes a whole number";
                return false;
            }
            o.seed = n;
        } else if (flag == "--quit-after") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double s = std::strtod(v, &end);
            if (!*v || *end || s < 0) {
                error = "--quit-after takes a number of seconds";
                return false;
            }
            o.quitAfter = s;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (flag == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (flag == "--assets") {
            if (!value(v)) return false;
            o.assets = AbsoluteFolder(v);
        } else if (flag == "--log") {
            if (!value(v)) return false;
            o.log = v;
        } else if (flag == "--frame-log") {
            if (!value(v)) return false;
            o.frameLog = v;
        } else if (flag == "--quit-on-scene") {
            if (!value(v)) return false;
            o.quitOnScene = v;
        } else {
            // Arguments without a leading dash end here too, as there are no positional ones.
            error = "unknown option " + std::string(flag);
            return false;
        }
    }
    return true;
}
