#include "engine/core/Template.h"

#include <unordered_map>

#include "engine/core/Assets.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::unique_ptr<Object>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Object>> cache;
    return cache;
}

bool ReadVec2(const Json& spec, const char* key, Vec2& out, LoadContext& ctx) {
    auto it = spec.find(key);
    if (it == spec.end()) return false;
    FieldIO<Vec2>::Read(*it, out, ctx);
    return true;
}

}  // namespace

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
    try {
        out = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const std::exception& e) {
        error = "[" + fullPath + "] is not valid JSON: " + e.what();
        return false;
    }
}

std::unique_ptr<Object> scenefile::BuildObject(const Json& spec, LoadContext& ctx) {
    if (!spec.is_object()) {
        Log::Error("An object entry in " + ctx.source + " is not a JSON object");
        return nullptr;
    }
    std::unique_ptr<Object> obj;
    if (auto t = spec.find("template"); t != spec.end() && t->is_string()) {
        Template base = Template::Load(t->get<std::string>());
        if (base) obj = Object::Clone(*base.root());
    }
    if (!obj) obj = std::make_unique<Object>();
    ApplySpec(*obj, spec, ctx);
    return obj;
}

namespace {
// A child entry without a template of its own that names a child the object already has
// (from its template) changes that child instead of adding one.
Object* ExistingChild(Object& obj, size_t inherited, const Json& child) {
    if (!child.is_object() || child.contains("template")) return nullptr;
    auto n = child.find("name");
    if (n == child.end() || !n->is_string()) return nullptr;
    for (size_t i = 0; i < inherited && i < obj.children().size(); ++i)
        if (obj.children()[i]->name == n->get<std::string>()) return obj.children()[i].get();
    return nullptr;
}
}  // namespace

void scenefile::ApplySpec(Object& target, const Json& spec, LoadContext& ctx) {
    Object* obj = &target;
    obj->name = spec.value("name", obj->name);
    obj->tag = spec.value("tag", obj->tag);
    if (auto a = spec.find("active"); a != spec.end() && a->is_boolean()) obj->SetActive(a->get<bool>());

    Transform& tr = obj->transform;
    if (auto r = spec.find("rect"); r != spec.end() && r->is_object()) {
        tr.isRect = true;
        ReadVec2(*r, "anchorMin", tr.anchorMin, ctx);
        ReadVec2(*r, "anchorMax", tr.anchorMax, ctx);
        ReadVec2(*r, "pivot", tr.pivot, ctx);
        ReadVec2(*r, "anchoredPosition", tr.anchoredPosition, ctx);
        ReadVec2(*r, "sizeDelta", tr.sizeDelta, ctx);
        // Shorthand for the common cases.
        if (r->value("stretch", false)) {
            tr.anchorMin = {0, 0};
            tr.anchorMax = {1, 1};
            if (!r->contains("sizeDelta")) tr.sizeDelta = {0, 0};
        }
    }
    if (auto p = spec.find("position"); p != spec.end()) {
        Vec3 v;
        FieldIO<Vec3>::Read(*p, v, ctx);
        tr.SetLocalPosition(v);
    }
    if (auto s = spec.find("scale"); s != spec.end()) FieldIO<Vec3>::Read(*s, tr.localScale, ctx);
    if (auto rot = spec.find("rotation"); rot != spec.end() && rot->is_number()) tr.localRotation = rot->get<float>();

    for (const Json& c : spec.value("components", Json::array())) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        Component* component = nullptr;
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
        component->Configure(c, ctx);
        if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) component->SetEnabled(e->get<bool>());
    }
    const size_t inherited = obj->children().size();
    for (const Json& child : spec.value("children", Json::array())) {
        if (Object* existing = ExistingChild(*obj, inherited, child))
            ApplySpec(*existing, child, ctx);
        else if (std::unique_ptr<Object> made = BuildObject(child, ctx))
            obj->AdoptChild(std::move(made));
    }
}

Template Template::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return {it->second.get(), path};
    const std::string full = Assets::Find(path, {".json"});
    Json data;
    std::string error;
    if (!scenefile::ReadJsonFile(full, data, error)) {
        Log::Error("No template at path[" + path + "]: " + error);
        return {};
    }
    LoadContext ctx;
    ctx.source = full;
    ctx.singleRoot = true;
    std::unique_ptr<Object> root = scenefile::BuildObject(data, ctx);
    if (!root) return {};
    ctx.roots.push_back(root.get());
    ctx.RunFixups();
    Object* raw = root.get();
    cache[path] = std::move(root);
    return {raw, path};
}

void Template::ClearCache() { Cache().clear(); }

void FieldIO<Template>::Read(const Json& j, Template& value, LoadContext& context) {
    value = {};
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a template path", j);
    value = Template::Load(j.get<std::string>());
}

}  // namespace engine
