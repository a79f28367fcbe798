/*
 * Turns JSON descriptions into object trees and keeps finished template trees in a cache.
 * BuildObject starts from a copy of a template or a blank object, and ApplySpec lays the entry's
 * members over it, going down into the children through either function. Template::Load builds a
 * file through BuildObject, which calls Load again for a "template" member, so the two recurse and
 * t_building keeps track of the depth. Faulty parts are logged and left out while the rest of the
 * tree is still built.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/ResourceCache.h"

namespace engine {
namespace {

// The trees are const because every user of a path shares them; BuildObject clones one before
// changing anything.
ResourceCache<const Object>& Cache() {
    static ResourceCache<const Object> cache;
    return cache;
}

// Reads one member of an entry into `out` through its field reader, which logs a value of
// the wrong kind with the member's name and leaves `out` as it was.
template <class T>
void ReadMember(const Json& spec, const char* key, T& out, LoadContext& ctx) {
    fields::Reader{spec, ctx}(key, out);
}

// A list member of an entry; an absent one is empty, another kind is logged and empty.
const Json& ListMember(const Json& spec, const char* key, LoadContext& ctx) {
    // Static because callers keep the returned reference while they loop over it.
    static const Json kEmpty = Json::array();
    auto it = spec.find(key);
    if (it == spec.end()) return kEmpty;
    if (it->is_array()) return *it;
    fields::ReportBadMember(ctx, key, "a list", *it);
    return kEmpty;
}

// Templates being built on this thread, outermost first: a template that includes itself,
// directly or through others, is found here before it recurses.
thread_local std::vector<std::string> t_building;

// With A and B being built, asking for A again gives "A -> B -> A".
std::string Chain(const std::string& again) {
    std::string chain;
    for (const std::string& path : t_building) chain += path + " -> ";
    return chain + again;
}

// The chain with its middle left out: its first and last two templates, then `next`.
std::string ShortChain(const std::string& next) {
    constexpr size_t kEachEnd = 2;
    // Up to five templates are shown in full. With 32 being built, the first two and last two are
    // named around "... (28 more)".
    if (t_building.size() <= 2 * kEachEnd + 1) return Chain(next);
    std::string chain;
    for (size_t i = 0; i < kEachEnd; ++i) chain += t_building[i] + " -> ";
    chain += "... (" + std::to_string(t_building.size() - 2 * kEachEnd) + " more) -> ";
    for (size_t i = t_building.size() - kEachEnd; i < t_building.size(); ++i) chain += t_building[i] + " -> ";
    return chain + next;
}

}  // namespace

// Logs nothing itself: the reason goes into `error`, and the caller adds the log line with its own
// context.
bool scenefile::ReadJsonFile(const std::string& fullPath, Json& out, std::string& error) {
    std::string text;
    if (fullPath.empty()) {
        error = "no such file";
        return false;
    }
    if (!Assets::ReadText(fullPath, text)) {
        error = "cannot read [" + fullPath + "]";
        return false;
    }
    if (ParseJson(text, out, error)) return true;
    error = "[" + fullPath + "] is not valid JSON: " + error;
    return false;
}

std::unique_ptr<Object> scenefile::BuildObject(const Json& spec, LoadContext& ctx) {
    if (!spec.is_object()) {
        Log::Error("An object entry in " + ctx.source + " is not a JSON object");
        return nullptr;
    }
    std::unique_ptr<Object> obj;
    std::string basePath;
    const std::string outerField = ctx.field;
    // The name is not applied until ApplySpec, so it is borrowed here for messages about the
    // "template" member.
    if (auto n = spec.find("name"); n != spec.end() && n->is_string()) ctx.field = n->get<std::string>() + "/";
    ReadMember(spec, "template", basePath, ctx);
    ctx.field = outerField;
    if (!basePath.empty()) {
        Template base = Template::Load(basePath);
        if (base) obj = Object::Clone(*base.root());
    }
    // A template that could not be loaded does not lose the entry: its own members are applied to
    // a blank object.
    if (!obj) obj = std::make_unique<Object>();
    ApplySpec(*obj, spec, ctx);
    return obj;
}

namespace {
// A child entry without a template of its own that names a child the object already has
// (from its template) changes that child instead of adding one.
Object* ExistingChild(Object& obj, size_t inherited, const Json& child) {
    // Only the first `inherited` children are searched, so entries never match children added by
    // the same list. If the template has Icon, the entries Icon, Label, Label change Icon and add
    // two Labels.
    if (!child.is_object() || child.contains("template")) return nullptr;
    auto n = child.find("name");
    if (n == child.end() || !n->is_string()) return nullptr;
    for (size_t i = 0; i < inherited && i < obj.children().size(); ++i)
        if (obj.children()[i]->name == n->get<std::string>()) return obj.children()[i].get();
    return nullptr;
}
}  // namespace

// Members absent from the entry leave the object as it is, which is how a template's values show
// through.
void scenefile::ApplySpec(Object& target, const Json& spec, LoadContext& ctx) {
    Object* obj = &target;
    // Messages name the object: "[Panel/rect.stretch]".
    const std::string outerField = ctx.field;
    ReadMember(spec, "name", obj->name, ctx);
    ctx.field = obj->name + "/";
    ReadMember(spec, "tag", obj->tag, ctx);
    bool active = obj->activeSelf();
    ReadMember(spec, "active", active, ctx);
    if (active != obj->activeSelf()) obj->SetActive(active);

    Transform& tr = obj->transform;
    if (auto r = spec.find("rect"); r != spec.end()) {
        if (!r->is_object()) {
            fields::ReportBadMember(ctx, "rect", "an object", *r);
        } else {
            tr.isRect = true;
            ctx.field += "rect";
            ReadMember(*r, "anchorMin", tr.anchorMin, ctx);
            ReadMember(*r, "anchorMax", tr.anchorMax, ctx);
            ReadMember(*r, "pivot", tr.pivot, ctx);
            ReadMember(*r, "anchoredPosition", tr.anchoredPosition, ctx);
            ReadMember(*r, "sizeDelta", tr.sizeDelta, ctx);
            // Shorthand for the common cases.
            bool stretch = false;
            ReadMember(*r, "stretch", stretch, ctx);
            // Stretch wins over anchors given in the same entry. A size inherited from a template
            // is cleared, but one given here stays: "sizeDelta": [-20, 0] with stretch keeps its
            // -20.
            if (stretch) {
                tr.anchorMin = {0, 0};
                tr.anchorMax = {1, 1};
                if (!r->contains("sizeDelta")) tr.sizeDelta = {0, 0};
            }
        }
        ctx.field = obj->name + "/";
    }
    if (spec.contains("position")) {
        Vec3 v = tr.localPosition();
        ReadMember(spec, "position", v, ctx);
        tr.SetLocalPosition(v);
    }
    ReadMember(spec, "scale", tr.localScale, ctx);
    if (auto r = spec.find("rotation"); r != spec.end() && r->is_array()) {
        // [x, y, z] in degrees: z turns in the plane, y mirrors through cos(y); x is not drawn.
        Vec3 euler{0, tr.localEulerY, tr.localRotation};
        ReadMember(spec, "rotation", euler, ctx);
        tr.localEulerY = euler.y;
        tr.localRotation = euler.z;
    } else {
        ReadMember(spec, "rotation", tr.localRotation, ctx);
    }

    for (const Json& c : ListMember(spec, "components", ctx)) {
        std::string type;
        if (c.is_object()) ReadMember(c, "type", type, ctx);
        Component* component = nullptr;
        // A component of the same type, from the template or an earlier entry, is configured
        // again, so two entries of one type end as one component.
        for (const auto& existing : obj->components())
            if (existing->TypeName() == type) component = existing.get();
        if (!component) {
            std::unique_ptr<Component> made = ComponentRegistry::Create(type);
            if (!made) {
                Log::Error("Unknown component type [" + type + "] on [" + obj->name + "] in " + ctx.source);
                continue;
            }
            component = obj->AddComponent(std::move(made));
        }
        ctx.field = obj->name + "/" + type;
        component->Configure(c, ctx);
        // Read after Configure, so that a component switched on here already has its fields.
        bool enabled = component->enabled();
        ReadMember(c, "enabled", enabled, ctx);
        if (enabled != component->enabled()) component->SetEnabled(enabled);
        ctx.field = obj->name + "/";
    }
    // Counted before the loop below adds children; ExistingChild relies on it.
    const size_t inherited = obj->children().size();
    const Json& children = ListMember(spec, "children", ctx);
    ctx.field = outerField;
    for (const Json& child : children) {
        if (Object* existing = ExistingChild(*obj, inherited, child))
            ApplySpec(*existing, child, ctx);
        else if (std::unique_ptr<Object> made = BuildObject(child, ctx))
            obj->AdoptChild(std::move(made));
    }
}

bool Template::Claim(const std::string& path) { return Cache().Find(path) != nullptr; }

Template Template::Load(const std::string& path) {
    auto& cache = Cache();
    // A template is stored only once it is finished, so one still being built is caught by the
    // next check.
    if (auto cached = cache.Find(path)) return {std::move(cached), path};
    if (std::find(t_building.begin(), t_building.end(), path) != t_building.end()) {
        Log::Error("Template [" + path + "] includes itself: " + Chain(path) + "; the inner copy is left out");
        return {};
    }
    // Counts the templates already open: with 32 being built, the next is refused.
    if (t_building.size() >= size_t(kMaxNesting)) {
        Log::Error("Template [" + path + "] is nested deeper than " + std::to_string(kMaxNesting) +
                   " templates: " + ShortChain(path) + "; the inner copy is left out");
        return {};
    }
    const std::string full = Assets::Find(path, {".json"});
    Json data;
    std::string error;
    if (!scenefile::ReadJsonFile(full, data, error)) {
        Log::Error("No template at path[" + path + "]: " + error);
        return {};
    }
    // A context of its own, so the fixups below concern this template's tree and not the file that
    // asked for it.
    LoadContext ctx;
    ctx.source = full;
    ctx.singleRoot = true;
    t_building.push_back(path);
    std::unique_ptr<Object> root = scenefile::BuildObject(data, ctx);
    t_building.pop_back();
    // Null when the file holds valid JSON that is not an object.
    if (!root) return {};
    ctx.roots.push_back(root.get());
    ctx.RunFixups();
    return {cache.Store(path, std::shared_ptr<const Object>(std::move(root))), path};
}

void Template::ClearCache() { Cache().Clear(); }
size_t Template::cachedCount() { return Cache().size(); }

void FieldIO<Template>::Read(const Json& j, Template& value, LoadContext& context) {
    // Emptied first, so null, a wrong kind and a failed load all end as an empty template. A load
    // made while a component is configured joins the chain in t_building, so a field naming an
    // outer template is caught too.
    value = {};
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a template path", j);
    value = Template::Load(j.get<std::string>());
}

}  // namespace engine
