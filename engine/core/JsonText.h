// Reading JSON from outside bytes, safely: every reader of files goes through ParseJson,
// and every message about a value goes through DescribeJson.
//
// - A document nested deeper than kMaxJsonDepth is refused while it is parsed, so no later
//   step (printing, copying, building objects) can recurse without bound.
// - Parsing is linear in the size of the text: values are built from the parser's events
//   straight into place, and objects find their keys through their own index (engine::Json's
//   object type is engine::OrderedMap). A repeated key keeps its first place and takes the
//   last value given.
// - DescribeJson never prints a whole value: its type and a short prefix.
// - JsonToNumber converts only what fits the target type; a cast of an out-of-range number
//   is undefined behaviour, so callers get false instead.
#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Deep enough for any hand-written scene (an object level costs two: the object and its
// "children" list), shallow enough for every recursive walk of a value.
inline constexpr int kMaxJsonDepth = 128;

namespace jsontext {
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}
};

inline std::string_view WithoutPrefix(std::string_view what) {
    if (size_t end = what.find("] "); what.starts_with("[json.exception") && end != what.npos)
        what.remove_prefix(end + 2);
    // What the parser last read may be ill-formed bytes from the file; the position is enough.
    if (size_t lastRead = what.find("; last read:"); lastRead != what.npos) what = what.substr(0, lastRead);
    return what;
}

template <class J>
void Preview(const J& value, std::string& out, size_t limit, int depth) {
    if (out.size() > limit) return;
    if (value.is_object() || value.is_array()) {
        const bool object = value.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (depth >= 3) {
                out += "...";
                break;
            }
            if (object) out += J(it.key()).dump(-1, ' ', false, J::error_handler_t::replace) + ": ";
            Preview(it.value(), out, limit, depth + 1);
        }
        out += object ? '}' : ']';
        return;
    }
    std::string text = value.dump(-1, ' ', false, J::error_handler_t::replace);
    out += text.size() > limit ? text.substr(0, limit + 1) : text;
}

// Builds a value from the parser's events, as J::parse does, and refuses a container that
// would open deeper than kMaxJsonDepth. Values go straight into their parent: the last open
// container, or for an object the member its key named. (J::parse with a callback would do
// the depth check too, but it searches the parent for a dropped value each time an object
// closes, which makes a long list of objects quadratic.)
template <class J>
class DomBuilder {
public:
    using string_t = typename J::string_t;

    explicit DomBuilder(J& root) : root_(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(typename J::number_integer_t value) { return Add(value); }
    bool number_unsigned(typename J::number_unsigned_t value) { return Add(value); }
    bool number_float(typename J::number_float_t value, const string_t& /*text*/) { return Add(value); }
    bool string(string_t& value) { return Add(value); }
    bool binary(typename J::binary_t& value) { return Add(J::binary(value)); }  // not in JSON text
    bool start_object(size_t /*count*/) { return Open(J::value_t::object); }
    bool start_array(size_t /*count*/) { return Open(J::value_t::array); }
    bool key(string_t& name) {
        // An existing member is reused, so a repeated key keeps its place and the last value wins.
        member_ = &open_.back()->template get_ref<typename J::object_t&>()[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(size_t /*position*/, const std::string& /*token*/, const typename J::exception& e) {
        error_ = std::string(WithoutPrefix(e.what()));
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& error() const { return error_; }

private:
    // Where the next value goes. A member or element stays where it is until its container
    // closes: nothing is added to a container while a child of it is open.
    J* Slot() {
        if (open_.empty()) return &root_;
        J& parent = *open_.back();
        if (parent.is_array()) {
            auto& elements = parent.template get_ref<typename J::array_t&>();
            elements.emplace_back();
            return &elements.back();
        }
        return member_;
    }
    template <class V>
    bool Add(V&& value) {
        *Slot() = J(std::forward<V>(value));
        return true;
    }
    bool Open(typename J::value_t type) {
        if (open_.size() >= size_t(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        J* slot = Slot();
        *slot = J(type);
        open_.push_back(slot);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    J& root_;
    std::vector<J*> open_;  // the containers open now, outermost first
    J* member_ = nullptr;   // the member the last key named, in the innermost open object
    bool tooDeep_ = false;
    std::string error_;
};
}  // namespace jsontext

// Parses `text` into `out`. False, with `error` saying why (no bytes of the file in it), when
// it is not JSON or is nested too deeply. `allowComments` accepts // and /* */ comments.
template <class J>
bool ParseJson(std::string_view text, J& out, std::string& error, bool allowComments = true) {
    J parsed;
    jsontext::DomBuilder<J> builder(parsed);
    try {
        if (J::sax_parse(text, &builder, J::input_format_t::json, true, allowComments)) {
            out = std::move(parsed);
            return true;
        }
        error = builder.tooDeep() ? jsontext::TooDeep().what() : builder.error();
    } catch (const std::exception& e) {
        error = std::string(jsontext::WithoutPrefix(e.what()));
    }
    out = J();
    return false;
}

// "a list [1, 2, [3, ...]]", "a text \"abc\"": the type and at most about 60 characters.
template <class J>
std::string DescribeJson(const J& value) {
    static constexpr size_t kLimit = 60;
    std::string preview;
    jsontext::Preview(value, preview, kLimit, 0);
    if (preview.size() > kLimit) preview = preview.substr(0, kLimit) + "...";
    const char* type = value.is_object()    ? "an object "
                       : value.is_array()   ? "a list "
                       : value.is_string()  ? "a text "
                       : value.is_boolean() ? "a flag "
                       : value.is_number()  ? "a number "
                       : value.is_null()    ? ""
                                            : "a value ";
    return type + preview;
}

// The number in `value` as T when it is a number that T holds: integers must be whole and in
// range (a fraction is cut toward zero), floating-point types finite and in range. False
// otherwise; `out` is then unchanged.
template <class T, class J>
    requires std::is_arithmetic_v<T> && (!std::same_as<T, bool>)
bool JsonToNumber(const J& value, T& out) {
    if (!value.is_number()) return false;
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto n = value.template get<uint64_t>();
            if (n > uint64_t(std::numeric_limits<T>::max())) return false;
            out = T(n);
            return true;
        }
        if (value.is_number_integer()) {
            const auto n = value.template get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (n < 0 || uint64_t(n) > uint64_t(std::numeric_limits<T>::max())) return false;
            } else {
                if (n < int64_t(std::numeric_limits<T>::min()) || n > int64_t(std::numeric_limits<T>::max()))
                    return false;
            }
            out = T(n);
            return true;
        }
        // A fraction is cut toward zero, as a cast would; both bounds are exact doubles.
        const double d = value.template get<double>();
        const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double low = std::is_signed_v<T> ? -high : 0.0;
        if (!(d > low - 1 && d < high)) return false;
        out = T(d);
        return true;
    } else {
        const double d = value.template get<double>();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) return false;
        out = T(d);
        return true;
    }
}

}  // namespace engine
