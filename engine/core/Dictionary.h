// A dictionary keyed by text that keeps its insertion order: what a configuration file
// lists first is handed on first.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class V>
class Dictionary {
public:
    using Entry = std::pair<std::string, V>;
    V& operator[](const std::string& key) {
        if (V* v = Find(key)) return *v;
        return entries_.emplace_back(key, V{}).second;
    }
    V* Find(const std::string& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const std::string& key) const { return const_cast<Dictionary*>(this)->Find(key); }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    // Adds or replaces, keeping the first position of the key.
    void Set(const std::string& key, V value) { (*this)[key] = std::move(value); }
    bool Remove(const std::string& key) {
        return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
