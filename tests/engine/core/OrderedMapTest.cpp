// The object type of engine::Json against nlohmann's ordered_json, which it replaces: the same
// operations give the same documents, every JSON file of the game parses and dumps to the same
// text, and documents far bigger than the game's parse.
#include "engine/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/JsonText.h"

using namespace engine;
using Old = nlohmann::ordered_json;

namespace {

// What ParseJson did before engine::Json had its own object type: nlohmann's own parser with
// the depth limit as a parser callback.
bool ParseAsBefore(const std::string& text, Old& out, std::string& error) {
    Old::parser_callback_t depthGuard = [](int depth, nlohmann::json::parse_event_t event, Old&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw jsontext::TooDeep();
        return true;
    };
    try {
        out = Old::parse(text, depthGuard, true, true);
        return true;
    } catch (const jsontext::TooDeep& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string(jsontext::WithoutPrefix(e.what()));
    }
    return false;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Random operations on one object of each type, from a pool of keys small enough that keys come
// back and large enough that the object crosses the size where its index is built, both ways.
TEST(OrderedMapTest, RandomOperationsLeaveTheSameDocumentAsOrderedJson) {
    std::mt19937 random(20240611);
    std::vector<std::string> pool;
    for (int i = 0; i < 40; ++i) pool.push_back("key" + std::to_string(i));
    pool.push_back("");
    pool.push_back(std::string("nul\0byte", 8));
    Json ours = Json::object();
    Old old = Old::object();
    size_t largest = 0;
    for (int step = 0; step < 20000; ++step) {
        const std::string& key = pool[random() % pool.size()];
        const int value = int(random() % 1000);
        const int op = int(random() % 100);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " key " + key);
        if (op < 30) {  // add or replace
            ours[key] = value;
            old[key] = value;
        } else if (op < 40) {  // values that own memory move with their members
            ours[key] = Json{{"n", value}, {"list", {value, "x"}}};
            old[key] = Old{{"n", value}, {"list", {value, "x"}}};
        } else if (op < 50) {  // emplace leaves a present key alone
            const bool added = ours.emplace(key, value).second;
            ASSERT_EQ(added, old.emplace(key, value).second);
        } else if (op < 60) {
            ASSERT_EQ(ours.erase(key), old.erase(key));
        } else if (op < 65 && !old.empty()) {  // erase by position: first, middle or last
            const auto at = std::ptrdiff_t(random() % old.size());
            auto next = ours.erase(std::next(ours.begin(), at));
            auto oldNext = old.erase(std::next(old.begin(), at));
            ASSERT_EQ(next == ours.end(), oldNext == old.end());
            if (next != ours.end()) {
                ASSERT_EQ(next.key(), oldNext.key());
            }
        } else if (op < 67 && old.size() > 2) {  // a range, at the end or before it
            const auto size = std::ptrdiff_t(old.size()), from = std::ptrdiff_t(random() % old.size());
            const auto to = random() % 2 ? size : std::min(size, from + std::ptrdiff_t(random() % 4));
            ours.erase(std::next(ours.begin(), from), std::next(ours.begin(), to));
            old.erase(std::next(old.begin(), from), std::next(old.begin(), to));
        } else if (op < 75) {  // copies are independent, index and all
            Json copy = ours;
            copy.erase(pool[random() % pool.size()]);
            copy[key] = "changed";
            ASSERT_EQ(ours.dump(), old.dump());
            Json moved = std::move(copy);
            ASSERT_EQ(moved[key], "changed");
        } else if (op < 80) {  // update: present keys change in place, new ones go last
            const Json patch = {{key, value}, {pool[random() % pool.size()], -value}};
            const Old oldPatch = Old::parse(patch.dump());
            ours.update(patch);
            old.update(oldPatch);
        } else if (op < 81) {
            ours.clear();
            old.clear();
        } else {  // lookups by each kind of key
            ASSERT_EQ(ours.contains(key), old.contains(key));
            ASSERT_EQ(ours.count(std::string_view(key)), old.count(key));
            const auto found = ours.find(key);
            ASSERT_EQ(found == ours.end(), old.find(key) == old.end());
            if (found != ours.end()) {
                ASSERT_EQ(found->dump(), old.at(key).dump());
            }
            ASSERT_EQ(ours.contains(key.c_str()), old.contains(key.c_str()));
        }
        ASSERT_EQ(ours.dump(), old.dump());
        ASSERT_EQ(ours.size(), old.size());
        largest = std::max(largest, old.size());
    }
    EXPECT_GT(largest, 3 * Json::object_t::kLinearLimit);
}

TEST(OrderedMapTest, KeysKeepTheirFirstPlaceAndObjectsCompareInOrder) {
    struct Case {
        const char* text;
        const char* dumped;
    } cases[] = {
        {R"({"a": 1, "b": 2, "a": 3})", R"({"a":3,"b":2})"},
        {R"({"a": {"x": 1}, "b": 2, "a": [4]})", R"({"a":[4],"b":2})"},
        {R"({"k": {"x": 1, "y": 2, "x": 3}})", R"({"k":{"x":3,"y":2}})"},
        {R"({"z": 1, "": 2, "y": 3, "": 4})", R"({"z":1,"":4,"y":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json ours;
        Old old;
        std::string error;
        ASSERT_TRUE(ParseJson(c.text, ours, error)) << error;
        ASSERT_TRUE(ParseAsBefore(c.text, old, error)) << error;
        EXPECT_EQ(ours.dump(), c.dumped);
        EXPECT_EQ(old.dump(), c.dumped);
    }
    // Repeated keys in an object past the size of its index.
    std::string text = "{";
    for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i % 30) + "\": " + std::to_string(i) + ",";
    text.back() = '}';
    Json ours;
    Old old;
    std::string error;
    ASSERT_TRUE(ParseJson(text, ours, error));
    ASSERT_TRUE(ParseAsBefore(text, old, error));
    EXPECT_EQ(ours.dump(), old.dump());
    EXPECT_EQ(ours.size(), 30u);
    EXPECT_EQ(ours["k29"], 89);

    const Json ab = Json::parse(R"({"a": 1, "b": 2})"), ba = Json::parse(R"({"b": 2, "a": 1})");
    EXPECT_NE(ab, ba);
    EXPECT_EQ(ab, Json::parse(R"({"a": 1, "b": 2})"));
    EXPECT_EQ(ab < ba, Old::parse(ab.dump()) < Old::parse(ba.dump()));
}

// A member made from another member of the same object, while the object grows its storage.
TEST(OrderedMapTest, AMemberCanBeMadeFromAnotherAsTheObjectGrows) {
    Json chain = {{"k0", {{"list", {1, 2, 3}}}}};
    for (int i = 1; i <= 40; ++i) ASSERT_TRUE(chain.emplace("k" + std::to_string(i), chain.back()).second);
    EXPECT_EQ(chain.size(), 41u);
    for (const auto& [key, value] : chain.items()) EXPECT_EQ(value.dump(), R"({"list":[1,2,3]})") << key;
}

// Every JSON file of the game, its test fixtures and the fuzz seeds: parsed and dumped, or
// refused with the same sentence, as the game did before.
TEST(OrderedMapTest, EveryJsonFileParsesAndDumpsAsOrderedJsonDid) {
    size_t files = 0, refused = 0;
    for (const char* folder : {"assets", "tests/assets", "tests/fuzz/corpus", "tests/fuzz/crashes"}) {
        const std::filesystem::path root = std::filesystem::path(CUPCAKE_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const bool json = entry.path().extension() == ".json";
            if (!json && std::string(folder).find("fuzz") == std::string::npos) continue;
            const std::string text = ReadFile(entry.path());
            SCOPED_TRACE(entry.path().string());
            Json ours;
            Old old;
            std::string ourError, oldError;
            const bool ourOk = ParseJson(text, ours, ourError), oldOk = ParseAsBefore(text, old, oldError);
            ASSERT_EQ(ourOk, oldOk) << ourError << oldError;
            if (ourOk) {
                ASSERT_EQ(ours.dump(2), old.dump(2));
                ASSERT_EQ(ours.dump(-1, ' ', true), old.dump(-1, ' ', true));
            } else {
                ASSERT_EQ(ourError, oldError);
                ++refused;
            }
            ++files;
        }
    }
    EXPECT_GT(files, 300u);
    EXPECT_GT(refused, 0u) << "the fuzz inputs hold broken documents";
}

// Sizes no file of the game has, in the shapes big files take: one object of many keys, a list
// of many small objects (a text table), an object of many objects (a catalogue).
TEST(OrderedMapTest, DocumentsOfHundredsOfThousandsOfMembersParse) {
    struct Case {
        const char* what;
        std::string (*member)(int);
        char open, close;
        int count;
        const char* lastKey;
    } cases[] = {
        {"200000 keys", [](int i) { return "\"key" + std::to_string(i) + "\":" + std::to_string(i); }, '{', '}',
         200000, "key199999"},
        {"100000 items", [](int i) { return R"({"key":"k)" + std::to_string(i) + R"(","value":"v"})"; }, '[', ']',
         100000, nullptr},
        {"180000 objects",
         [](int i) { return "\"game" + std::to_string(i) + R"(":{"name":"n","icons":[1,2]})"; }, '{', '}', 180000,
         "game179999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text(1, c.open);
        for (int i = 0; i < c.count; ++i) text += (i ? "," : "") + c.member(i);
        text += c.close;
        Json parsed;
        std::string error;
        ASSERT_TRUE(ParseJson(text, parsed, error)) << error;
        EXPECT_EQ(parsed.size(), size_t(c.count));
        EXPECT_EQ(parsed.dump(), text) << "every member in its place";
        if (c.lastKey) {
            EXPECT_TRUE(parsed.contains(c.lastKey));
            EXPECT_FALSE(parsed.contains("key" + std::to_string(c.count)));
            parsed.erase(parsed.begin());
            EXPECT_TRUE(parsed.contains(c.lastKey)) << "the index follows an erase";
            EXPECT_EQ(parsed.size(), size_t(c.count - 1));
        }
    }
}

}  // namespace
