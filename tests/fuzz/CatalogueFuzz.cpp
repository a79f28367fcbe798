// The more-games catalogue as a server or the assets hand it over, read for each store (from a
// server's address and as the shipped file), and what the passes rely on in every game read.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "promo/MoreGamesManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace MeboCore;

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

void Check(const std::optional<Catalogue>& read, std::string_view bytes, const std::string& url) {
    if (!read) return;
    // Only a whole JSON text is ever taken.
    if (!nlohmann::json::accept(bytes)) std::abort();
    if (!read->usable && !read->games.empty()) std::abort();
    const bool shipped = StartsWith(url, "file://");
    for (const CatalogueGame& g : read->games) {
        const std::string& package = g.params.androidStoreId;
        if (package.empty() || !std::all_of(package.begin(), package.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '_' || c == '.';
            }))
            std::abort();
        if (g.params.gameId < 0) std::abort();
        for (const std::string* picture : {&g.iconUrl, &g.bannerUrl}) {
            const bool allowed = shipped ? StartsWith(*picture, "file://") || StartsWith(*picture, "https://")
                                         : engine::Http::SecureOrLoopback(url, *picture).empty();
            if (!allowed) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::AssetRoot();  // quietens the log
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const std::string kServer = "https://games.example/base/more_games/portfolio_104.json";
    static const std::string kShipped = "file:///assets/MeboCore/MoreGames/more_games/portfolio_104.json";
    Check(Catalogue::Read(bytes, kServer, AndroidStoreType::GooglePlay), bytes, kServer);
    Check(Catalogue::Read(bytes, kShipped, AndroidStoreType::AmazonAppStore), bytes, kShipped);
    engine::Log::Clear();
    return 0;
}
