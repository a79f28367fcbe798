/*
 * Supplies the parts of field reading that need no template: object paths, deferred fixups, error
 * messages, vectors and colours, and the table of component factories. The vector and colour
 * readers parse into local values and assign only on success, so a bad value is logged and the
 * field stays as it was. Fixups wait in the context until RunFixups is called, which has to come
 * after the objects they name exist.
 */
#include "engine/core/Fields.h"

#include <cstdlib>

namespace engine {

Object* LoadContext::Resolve(std::string_view path) const {
    if (path.empty() || path[0] != '#') return nullptr;
    path.remove_prefix(1);
    // For "#A/B", a template passes "A/B" to its root's Find; a scene first picks the top-level
    // object A and passes it "B".
    if (singleRoot) {
        if (roots.empty()) return nullptr;
        return path.empty() ? roots.front() : roots.front()->Find(path);
    }
    const size_t slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    for (Object* r : roots)
        if (r->name == top) return slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
    return nullptr;
}

void LoadContext::RunFixups() {
    // Taken out first, so a fixup that adds another does not change the list being walked; the new
    // one waits for the next call.
    auto pending = std::move(fixups);
    fixups.clear();
    for (auto& f : pending) f();
}

void fields::ReportBadField(const LoadContext& context, std::string_view expected, const Json& got) {
    const std::string field = context.field.empty() ? "A field" : "The field [" + context.field + "]";
    Log::Error(field + " in " + context.source + " should be " + std::string(expected) + " but is " +
               DescribeJson(got) + "; it keeps its default");
}

void fields::ReportBadMember(LoadContext& context, std::string_view member, std::string_view expected,
                             const Json& got) {
    const size_t outer = EnterField(context, member);
    ReportBadField(context, expected, got);
    context.field.resize(outer);
}

namespace {
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        // Earlier entries of out are already overwritten at this point, so callers pass a scratch
        // array.
        if (!JsonToNumber(j[i], out[i])) return false;
    }
    return true;
}
}  // namespace

void FieldIO<Vec2>::Read(const Json& j, Vec2& v, LoadContext& context) {
    float f[2] = {v.x, v.y};
    if (!ReadFloats(j, f, 2, 2)) return fields::ReportBadField(context, "[x, y]", j);
    v = {f[0], f[1]};
}

void FieldIO<Vec3>::Read(const Json& j, Vec3& v, LoadContext& context) {
    // Two numbers are enough, and z then becomes 0: [5, 7] gives (5, 7, 0), whatever z was before.
    float f[3] = {v.x, v.y, 0};
    if (!ReadFloats(j, f, 2, 3)) return fields::ReportBadField(context, "[x, y, z]", j);
    v = {f[0], f[1], f[2]};
}

void FieldIO<Color>::Read(const Json& j, Color& v, LoadContext& context) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
            if (end && *end == 0) {
                const bool alpha = s.size() == 9;
                // "#FF800080" shifts down to FF8000, which gives red 1, green 128/255 and blue 0;
                // the low byte 80 becomes alpha 128/255.
                const unsigned long rgb = alpha ? n >> 8 : n;
                v = {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f,
                     alpha ? float(n & 255) / 255.f : 1.f};
                return;
            }
        }
        return fields::ReportBadField(context, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    }
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4)) return fields::ReportBadField(context, "[r, g, b, a]", j);
    v = {f[0], f[1], f[2], f[3]};
}

std::unordered_map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Map() {
    // Built on first use, so a Register call made while statics are being initialised finds it,
    // whatever the order of the files.
    static std::unordered_map<std::string, Factory> map;
    return map;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Map().find(std::string(name));
    return it == Map().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Map().count(std::string(name)) > 0; }

}  // namespace engine
