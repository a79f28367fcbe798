// The machinery behind a component's one Fields() list: reading fields from a template
// file, copying them into a clone (with references into the copied tree remapped), and
// writing them out for a debug dump. FieldIO<T> says how one field type does each; types
// in other engine folders (sprites, fonts, clips) specialise it beside their own header.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// State of one file being turned into objects: object paths are resolved after the
// whole tree exists, so a field may name an object that comes later in the file.
struct LoadContext {
    std::string source;          // the file, for messages
    std::string field;           // the field being read, for messages ("sizeDelta", "items.label")
    // In a scene "#A/B" is child B of the top-level object A; in a template (one root)
    // "#" is the root and "#A/B" a path below it.
    std::vector<Object*> roots;
    bool singleRoot = false;
    std::vector<std::function<void()>> fixups;
    Object* Resolve(std::string_view path) const;
    void RunFixups();
};

// Source object or component address -> its copy.
struct CloneContext {
    std::unordered_map<const void*, void*> map;
    template <class T>
    T* Find(const T* source) const {
        auto it = map.find(source);
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }
};

namespace fields {
template <class T>
concept Record = !std::is_base_of_v<Component, T> && requires(T& t, int& v) { t.Fields(v); };
}

template <class T, class Enable = void>
struct FieldIO {
    static void Read(const Json& j, T& value, LoadContext& context);
    static void Remap(T&, CloneContext&) {}
    static void Write(Json& out, const T& value);
};

namespace fields {

// Appends a field's name to the path that messages give ("Panel/Image" + "sprite" ->
// "Panel/Image.sprite"); returns the length to cut the path back to afterwards.
inline size_t EnterField(LoadContext& context, std::string_view name) {
    const size_t outer = context.field.size();
    if (outer > 0 && context.field.back() != '/') context.field += '.';
    context.field += name;
    return outer;
}

struct Reader {
    const Json& data;
    LoadContext& context;
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = data.find(name);
        if (it == data.end()) return;
        const size_t outer = EnterField(context, name);
        FieldIO<T>::Read(*it, field, context);
        context.field.resize(outer);
    }
};

struct Collector {
    std::vector<void*> fields;
    template <class T>
    void operator()(const char*, T& field) { fields.push_back(&field); }
};

struct Assigner {
    const std::vector<void*>& source;
    size_t next = 0;
    template <class T>
    void operator()(const char*, T& field) { field = *static_cast<const T*>(source[next++]); }
};

struct Remapper {
    CloneContext& context;
    template <class T>
    void operator()(const char*, T& field) { FieldIO<T>::Remap(field, context); }
};

struct Writer {
    Json& out;
    template <class T>
    void operator()(const char* name, const T& field) { FieldIO<T>::Write(out[name], field); }
};

template <class T>
void Configure(T& self, const Json& data, LoadContext& context) {
    Reader r{data, context};
    self.Fields(r);
}

template <class T>
std::unique_ptr<Component> Clone(const T& source, CloneContext&) {
    auto copy = std::make_unique<T>();
    Collector c;
    const_cast<T&>(source).Fields(c);
    Assigner a{c.fields};
    copy->Fields(a);
    return copy;
}

template <class T>
void Remap(T& self, CloneContext& context) {
    Remapper r{context};
    self.Fields(r);
}

template <class T>
void Dump(const T& self, Json& out) {
    out = Json::object();
    Writer w{out};
    const_cast<T&>(self).Fields(w);
}

void ReportBadField(const LoadContext& context, std::string_view expected, const Json& got);
// The same for `member` of the entry being read: the message names it after the field path.
void ReportBadMember(LoadContext& context, std::string_view member, std::string_view expected, const Json& got);

}  // namespace fields

template <class T, class Enable>
void FieldIO<T, Enable>::Read(const Json& j, T& value, LoadContext& context) {
    if constexpr (fields::Record<T>) {
        if (!j.is_object()) return fields::ReportBadField(context, "an object", j);
        fields::Reader r{j, context};
        value.Fields(r);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!j.is_number_integer() || !JsonToNumber(j, number))
            return fields::ReportBadField(context, "an integer", j);
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return fields::ReportBadField(context, "true or false", j);
        value = j.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!JsonToNumber(j, value)) return fields::ReportBadField(context, "a number that fits its field", j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return fields::ReportBadField(context, "a text", j);
        value = j.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "FieldIO: no reader for this field type; specialise FieldIO<T>");
    }
}

template <class T, class Enable>
void FieldIO<T, Enable>::Write(Json& out, const T& value) {
    if constexpr (fields::Record<T>) {
        out = Json::object();
        fields::Writer w{out};
        const_cast<T&>(value).Fields(w);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        out = value;
    } else {
        out = "?";
    }
}

template <class T>
struct FieldIO<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& value, LoadContext& context) {
        if (!j.is_array()) return fields::ReportBadField(context, "a list", j);
        value.clear();
        value.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldIO<T>::Read(j[i], value[i], context);
    }
    static void Remap(std::vector<T>& value, CloneContext& context) {
        for (T& v : value) FieldIO<T>::Remap(v, context);
    }
    static void Write(Json& out, const std::vector<T>& value) {
        out = Json::array();
        for (const T& v : value) FieldIO<T>::Write(out.emplace_back(), v);
    }
};

// A dictionary is written as a JSON object (its order kept) or as a list of {"key", "value"}.
template <class V>
struct FieldIO<Dictionary<V>> {
    static void Read(const Json& j, Dictionary<V>& value, LoadContext& context) {
        value.Clear();
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) FieldIO<V>::Read(it.value(), value[it.key()], context);
        } else if (j.is_array()) {
            for (const Json& e : j) {
                if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) {
                    fields::ReportBadField(context, "a {key, value} entry", e);
                    continue;
                }
                FieldIO<V>::Read(e.contains("value") ? e["value"] : Json(), value[e["key"].get<std::string>()],
                                 context);
            }
        } else {
            fields::ReportBadField(context, "a dictionary", j);
        }
    }
    static void Remap(Dictionary<V>& value, CloneContext& context) {
        for (auto& [k, v] : value) FieldIO<V>::Remap(v, context);
    }
    static void Write(Json& out, const Dictionary<V>& value) {
        out = Json::object();
        for (const auto& [k, v] : value) FieldIO<V>::Write(out[k], v);
    }
};

template <>
struct FieldIO<Vec2> {
    static void Read(const Json& j, Vec2& v, LoadContext& context);
    static void Remap(Vec2&, CloneContext&) {}
    static void Write(Json& out, const Vec2& v) { out = Json::array({v.x, v.y}); }
};
template <>
struct FieldIO<Vec3> {
    static void Read(const Json& j, Vec3& v, LoadContext& context);
    static void Remap(Vec3&, CloneContext&) {}
    static void Write(Json& out, const Vec3& v) { out = Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldIO<Color> {
    // [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(const Json& j, Color& v, LoadContext& context);
    static void Remap(Color&, CloneContext&) {}
    static void Write(Json& out, const Color& v) { out = Json::array({v.r, v.g, v.b, v.a}); }
};

// "#Path/To/Object" inside the same file; null for none.
template <class T>
struct FieldIO<Ref<T>> {
    static void Read(const Json& j, Ref<T>& value, LoadContext& context) {
        value.reset();
        if (j.is_null()) return;
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '#')
            return fields::ReportBadField(context, "an object path \"#...\"", j);
        std::string path = j.get<std::string>();
        Ref<T>* target = &value;
        LoadContext* ctx = &context;
        context.fixups.push_back([target, path, ctx] {
            Object* o = ctx->Resolve(path);
            if (!o) {
                Log::Error("No object at path[" + path + "] in " + ctx->source);
                return;
            }
            if constexpr (std::is_same_v<T, Object>) {
                *target = o;
            } else {
                T* c = o->GetComponent<T>();
                if (!c) {
                    std::string type = "such component";
                    if constexpr (requires { T::kTypeName; }) type = std::string(T::kTypeName);
                    Log::Error("No " + type + " on [" + path + "] in " + ctx->source);
                }
                *target = c;
            }
        });
    }
    static void Remap(Ref<T>& value, CloneContext& context) {
        if (T* copy = context.Find<T>(value.get())) value = copy;
    }
    static void Write(Json& out, const Ref<T>& value) {
        if (!value) {
            out = nullptr;
        } else if constexpr (std::is_same_v<T, Object>) {
            out = "#" + value->name;
        } else {
            out = "#" + value->object()->name;
        }
    }
};

// Component types by name, for template files.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    template <class T>
    static bool Register() {
        Map()[std::string(T::kTypeName)] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return true;
    }
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);

private:
    static std::unordered_map<std::string, Factory>& Map();
};

}  // namespace engine
