// Child program of the preference store's kill test: opens the store at argv[1] and saves in a
// tight loop until it is killed. Iteration n sets every key from n alone, so a reader can tell
// whether a file holds one complete iteration:
//   "n" = n, "b" = 2n, "s" = "value-<n>", "pad" = ((n * 37) % 3000) copies of 'a' + n % 26
// The count continues from the n already stored. "ready" on standard output means the store
// is open and the loop starts. Exit codes: 2 usage, 3 a save failed, 4 the stored state is
// inconsistent, 0 after a minute (a safety net should the parent vanish). A writer started
// while another holds the store keeps its changes in memory, so its saves are expected to fail.
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>

#include <csignal>
#endif

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/io/Prefs.h"

namespace {
std::string Pad(int n) { return std::string(size_t(n) * 37 % 3000, char('a' + n % 26)); }
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PREFS_FILE\n", argv[0]);
        return 2;
    }
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    engine::Prefs::Open(argv[1]);
    int n = engine::Prefs::GetInt("n", 0);
    if (n > 0 &&
        (engine::Prefs::GetInt("b") != 2 * n || engine::Prefs::GetString("s") != "value-" + std::to_string(n) ||
         engine::Prefs::GetString("pad") != Pad(n)))
        return 4;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        ++n;
        engine::Prefs::SetInt("n", n);
        engine::Prefs::SetInt("b", 2 * n);
        engine::Prefs::SetString("s", "value-" + std::to_string(n));
        engine::Prefs::SetString("pad", Pad(n));
        if (!engine::Prefs::Flush() && !engine::Prefs::IsMemoryOnly()) return 3;
    }
    return 0;
}
