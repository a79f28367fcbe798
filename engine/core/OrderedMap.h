// OrderedMap: the members of a JSON object in the order they were first inserted, found by
// key in constant time. It is the object type of engine::Json (nlohmann::basic_json's
// ObjectType), so scenes and templates dump their members, and build their children and
// components, in the order the file gives them.
//
// The members live in one vector. An object of up to kLinearLimit members is searched by a
// scan, which is as fast as hashing there and costs nothing; a larger one keeps a hash index
// of member positions beside the vector (open addressing, linear probing, at most half full),
// so parsing or building an object of n members is O(n) instead of O(n^2).
//
// What basic_json asks of its object type, and what this type promises:
// - value_type is std::pair<const Key, T>; iterators are the vector's (random access; any
//   insertion or erasure invalidates them, and references to members, as a vector's do);
// - emplace, insert and operator[] of a key already present change nothing and give that
//   member, so a key keeps its first place: a parser that assigns through operator[] keeps a
//   repeated key where it first stood, with the last value;
// - find, count, contains, at, erase and operator[] take any key that is a text (Key,
//   std::string_view, a C string); key_compare is transparent so basic_json passes them on;
// - the arguments of emplace may be members of the same object, even when it has to grow;
// - growing and erasing move values into new storage and copy keys (keys are const): a key
//   that fails to allocate there leaves the values moved so far null (basic guarantee);
// - erase is O(n): the members after the erased ones move up and the index is rebuilt;
// - an object past kLinearLimit members holds at most 2^32 - 2 (more throws std::length_error);
// - == and <=> compare the members in order, as std::vector's do, so two objects with the
//   same members in another order differ.
// Key must be a text type (std::string): built from, and viewed as, std::string_view.
#pragma once
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace orderedmap {
// A key argument the map looks up without building a Key: a text or a C string.
template <class K, class Key>
concept TextKey = std::same_as<std::remove_cvref_t<K>, Key> || std::same_as<std::remove_cvref_t<K>, std::string_view> ||
                  std::is_convertible_v<std::decay_t<K>, const char*>;
}  // namespace orderedmap

template <class Key, class T, class IgnoredCompare = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class OrderedMap {
    using Container = std::vector<std::pair<const Key, T>, Allocator>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Container::value_type;
    using allocator_type = Allocator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using key_compare = std::equal_to<>;

    // Up to this many members an object has no index.
    static constexpr size_type kLinearLimit = 8;

    OrderedMap() = default;
    explicit OrderedMap(const Allocator& alloc) : items_(alloc) {}
    // A repeated key in the range keeps its first member, as insert does.
    template <std::input_iterator It>
    OrderedMap(It first, It last, const Allocator& alloc = Allocator()) : items_(alloc) {
        insert(first, last);
    }
    OrderedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : items_(alloc) {
        insert(init.begin(), init.end());
    }
    OrderedMap(const OrderedMap&) = default;
    OrderedMap& operator=(const OrderedMap&) = default;
    OrderedMap(OrderedMap&& other) noexcept : items_(std::move(other.items_)), slots_(std::move(other.slots_)) {
        other.clear();
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            slots_ = std::move(other.slots_);
            other.clear();
        }
        return *this;
    }
    ~OrderedMap() = default;

    iterator begin() noexcept { return items_.begin(); }
    iterator end() noexcept { return items_.end(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }
    const_iterator cbegin() const noexcept { return items_.cbegin(); }
    const_iterator cend() const noexcept { return items_.cend(); }

    bool empty() const noexcept { return items_.empty(); }
    size_type size() const noexcept { return items_.size(); }
    size_type max_size() const noexcept { return items_.max_size(); }
    allocator_type get_allocator() const { return items_.get_allocator(); }

    void clear() noexcept {
        items_.clear();
        slots_.clear();
    }

    // Adds key with a value built from `args` at the end, unless the key is present: then
    // nothing changes and the member already there is given, with false.
    template <class K, class... Args>
        requires orderedmap::TextKey<K, Key>
    std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
        if (const size_type at = PositionOf(key); at != npos) return {begin() + difference_type(at), false};
        // The index grows first, so a failure to add the member leaves both as they were.
        ReserveIndex(items_.size() + 1);
        if (items_.size() < items_.capacity()) {
            items_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                                std::forward_as_tuple(std::forward<Args>(args)...));
        } else {
            // The arguments may be members of this object, which growing moves: build it first.
            value_type member(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
            Reallocate(items_.empty() ? 2 : 2 * items_.capacity());
            items_.emplace_back(std::move(member));
        }
        if (!slots_.empty()) Place(items_.size() - 1);
        return {std::prev(end()), true};
    }
    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, value.second); }
    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
    template <std::input_iterator It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }

    // The member of `key`, added with a default value when absent.
    template <class K>
        requires orderedmap::TextKey<K, Key>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key)).first->second;
    }
    template <class K>
        requires orderedmap::TextKey<K, Key>
    const T& operator[](const K& key) const {
        return at(key);
    }
    // Throws std::out_of_range when `key` is absent.
    template <class K>
        requires orderedmap::TextKey<K, Key>
    T& at(const K& key) {
        return items_[Existing(key)].second;
    }
    template <class K>
        requires orderedmap::TextKey<K, Key>
    const T& at(const K& key) const {
        return items_[Existing(key)].second;
    }

    template <class K>
        requires orderedmap::TextKey<K, Key>
    iterator find(const K& key) {
        const size_type at = PositionOf(key);
        return at == npos ? end() : begin() + difference_type(at);
    }
    template <class K>
        requires orderedmap::TextKey<K, Key>
    const_iterator find(const K& key) const {
        const size_type at = PositionOf(key);
        return at == npos ? end() : begin() + difference_type(at);
    }
    template <class K>
        requires orderedmap::TextKey<K, Key>
    size_type count(const K& key) const {
        return PositionOf(key) == npos ? 0 : 1;
    }
    template <class K>
        requires orderedmap::TextKey<K, Key>
    bool contains(const K& key) const {
        return PositionOf(key) != npos;
    }

    // Each erase gives the member after the erased ones (end() when none is left after them).
    template <class K>
        requires orderedmap::TextKey<K, Key>
    size_type erase(const K& key) {
        const size_type at = PositionOf(key);
        if (at == npos) return 0;
        EraseRange(at, at + 1);
        return 1;
    }
    iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(const_iterator first, const_iterator last) {
        const auto from = size_type(first - cbegin()), to = size_type(last - cbegin());
        EraseRange(from, to);
        return begin() + difference_type(from);
    }

    void swap(OrderedMap& other) noexcept {
        items_.swap(other.items_);
        slots_.swap(other.slots_);
    }
    friend void swap(OrderedMap& a, OrderedMap& b) noexcept { a.swap(b); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }
    friend auto operator<=>(const OrderedMap& a, const OrderedMap& b) { return a.items_ <=> b.items_; }

private:
    // A slot of the index: 0 when empty, else the member's position + 1 in the low 32 bits and a
    // tag of 32 bits from its key's hash above, so a probe compares keys only when tags match.
    using Slot = std::uint64_t;
    using Slots = std::vector<Slot, typename std::allocator_traits<Allocator>::template rebind_alloc<Slot>>;
    static constexpr size_type npos = size_type(-1);
    static constexpr size_type kMaxIndexed = 0xFFFFFFFEu;

    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    // The low bits of the hash choose the home slot; the tag is the high half of the hash times an
    // odd constant, which depends on all of the hash's bits.
    static size_type Home(std::size_t hash, size_type mask) { return size_type(hash) & mask; }
    static Slot Tag(std::size_t hash) {
        return (std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) & 0xFFFFFFFF00000000ull;
    }
    static std::string_view View(const Key& key) { return std::string_view(key); }

    template <class K>
    size_type PositionOf(const K& key) const {
        const std::string_view wanted(key);
        if (slots_.empty()) {
            for (size_type i = 0; i < items_.size(); ++i)
                if (View(items_[i].first) == wanted) return i;
            return npos;
        }
        const std::size_t hash = Hash(wanted);
        const Slot tag = Tag(hash);
        const size_type mask = slots_.size() - 1;
        for (size_type s = Home(hash, mask);; s = (s + 1) & mask) {
            const Slot slot = slots_[s];
            if (slot == 0) return npos;
            const size_type at = size_type(slot & 0xFFFFFFFFu) - 1;
            if ((slot & 0xFFFFFFFF00000000ull) == tag && View(items_[at].first) == wanted) return at;
        }
    }
    template <class K>
    size_type Existing(const K& key) const {
        const size_type at = PositionOf(key);
        if (at == npos) throw std::out_of_range("key not found");
        return at;
    }

    // Index invariant: with more than kLinearLimit members, slots_ has a power-of-two size of
    // at least twice the member count, and every member is in exactly one slot, reached from
    // its key's home slot without crossing an empty one. Otherwise slots_ is empty (and a
    // lookup scans, which is right at any size).

    // Makes the index ready for `count` members; Place then needs no allocation.
    void ReserveIndex(size_type count) {
        if (count <= kLinearLimit) return;
        if (!slots_.empty() && count * 2 <= slots_.size()) return;
        if (count > kMaxIndexed) throw std::length_error("an object of more than 2^32 - 2 members");
        size_type capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        Slots fresh(capacity, 0, slots_.get_allocator());
        slots_.swap(fresh);
        for (size_type i = 0; i < items_.size(); ++i) Place(i);
    }
    void Place(size_type position) {
        const std::size_t hash = Hash(View(items_[position].first));
        const size_type mask = slots_.size() - 1;
        size_type s = Home(hash, mask);
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = Tag(hash) | Slot(position + 1);
    }
    void RebuildIndex() {
        slots_.clear();
        ReserveIndex(items_.size());
    }

    // A member's key is const, so a member cannot be moved whole: the vector itself would copy
    // every value, deeply, when it grows. Here the members go into a new vector with their keys
    // copied and their values moved.
    void Reallocate(size_type capacity, size_type skipFrom = 0, size_type skipTo = 0) {
        Container moved(items_.get_allocator());
        moved.reserve(capacity);
        for (size_type i = 0; i < items_.size(); ++i)
            if (i < skipFrom || i >= skipTo) moved.emplace_back(std::move(items_[i]));
        items_.swap(moved);
    }

    // At the end the vector just shrinks; elsewhere the kept members move into a new one.
    void EraseRange(size_type from, size_type to) {
        if (from >= to) return;
        if (to == items_.size()) {
            while (items_.size() > from) items_.pop_back();
        } else {
            Reallocate(items_.size() - (to - from), from, to);
        }
        RebuildIndex();
    }

    Container items_;
    Slots slots_;
};

}  // namespace engine
