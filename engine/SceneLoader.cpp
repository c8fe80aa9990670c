#include "SceneLoader.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "World.h"

namespace lh {

namespace {

// Deeper than any scene a person writes (an object in a list of children costs two levels); past it the
// recursive walks over objects and values would run out of stack.
constexpr int MaxNesting = 64;

// Builds the parsed value as the library's own reader does, and stops at MaxNesting and at a key written
// twice in one object, which the library would otherwise keep silently as its last value. (The
// library's callback reader does the same checks in time that grows with the square of a list's length.)
// A key written twice is found where it is put into its object, so checking costs nothing extra.
class GuardedReader : public nlohmann::json_sax<Json> {
public:
    explicit GuardedReader(Json& out) : root(out) {}
    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(v); }
    bool binary(binary_t& v) override { return Put(std::move(v)); }
    bool start_object(std::size_t) override { return Open(Json::value_t::object); }
    bool key(string_t& k) override {
        auto [it, added] = open.back()->get_ref<Json::object_t&>().try_emplace(k);
        if (!added) throw ContentError("the key \"" + k + "\" is written twice in one object");
        slot = &it->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::value_t::array); }
    bool end_array() override { return Close(); }
    // Raised as its own kind again (the library hands it over as the base class).
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (auto* syntax = dynamic_cast<const Json::parse_error*>(&e)) throw *syntax;
        if (auto* range = dynamic_cast<const Json::out_of_range*>(&e)) throw *range;
        throw ContentError(e.what());
    }

private:
    // Puts a value where the text has got to: the whole file, the next element of the open list, or the
    // value of the key just read.
    template <class V>
    Json* Place(V&& v) {
        if (open.empty()) {
            root = Json(std::forward<V>(v));
            return &root;
        }
        if (open.back()->is_array()) {
            auto& list = open.back()->get_ref<Json::array_t&>();
            list.emplace_back(std::forward<V>(v));
            return &list.back();
        }
        *slot = Json(std::forward<V>(v));
        return slot;
    }
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    bool Open(Json::value_t kind) {
        if (static_cast<int>(open.size()) >= MaxNesting)
            throw ContentError("nested deeper than " + std::to_string(MaxNesting) + " levels");
        open.push_back(Place(kind));
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
    Json& root;
    std::vector<Json*> open;  // the objects and lists not closed yet, outermost first
    Json* slot = nullptr;     // where the value of the key just read goes
};

// The name of the template a template object belongs to, for messages about a scene's field that names
// it; empty for other objects.
std::string TemplateOf(const SceneObject* o) {
    if (!o || !o->IsTemplate()) return "";
    const SceneObject* root = o;
    while (root->Parent()) root = root->Parent();
    return root->Name();
}

std::string Shown(const Json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

class FileContext : public LoadContext {
public:
    FileContext(World& w, const std::unordered_map<std::string, SceneObject*>& ids) : world(w), ids(ids) {}
    World& GetWorld() override { return world; }
    std::optional<ObjectRef> Reference(const std::string& text) override {
        if (text.size() > 1 && text[0] == '#') {
            auto it = ids.find(text.substr(1));
            if (it == ids.end()) return std::nullopt;
            return ObjectRef(it->second);
        }
        if (text.size() > 1 && text[0] == '@') {
            SceneObject* t = world.Template(text.substr(1));
            if (!t) return std::nullopt;
            return ObjectRef(t);
        }
        return std::nullopt;
    }
private:
    World& world;
    const std::unordered_map<std::string, SceneObject*>& ids;
};

// The keys an object description may have (read for every key of every object, so without a lookup).
bool IsObjectKey(std::string_view k) {
    switch (k.size()) {
        case 2: return k == "id";
        case 3: return k == "tag";
        case 4: return k == "name";
        case 5: return k == "layer" || k == "scale";
        case 6: return k == "active";
        case 8: return k == "position" || k == "rotation" || k == "children";
        case 10: return k == "components";
        default: return false;
    }
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// What an include's override may set on an included object, besides its components' fields.
const std::set<std::string> OverrideKeys{"name", "tag", "layer", "active", "position", "rotation", "scale"};

// Whether the include's override block sets `field` of the included object `id`: an object value
// ("position") or a component's field ("Direction.direction", also "Direction.direction[2]").
bool SetByOverride(const Json* override, const std::string& id, const std::string& field) {
    if (!override || !override->contains(id)) return false;
    const Json& block = (*override)[id];
    if (!block.is_object()) return false;
    auto dot = field.find('.');
    if (dot == std::string::npos) return OverrideKeys.count(field) && block.contains(field);
    std::string type = field.substr(0, dot);
    std::string key = field.substr(dot + 1, field.find_first_of(".[", dot + 1) - dot - 1);
    return block.contains(type) && block[type].is_object() && block[type].contains(key);
}

}  // namespace

const std::vector<SceneObject*>& CheckedFile::Objects() const {
    if (!objects) {
        objects.emplace();
        std::vector<SceneObject*> pending;
        if (roots) pending.assign(roots->rbegin(), roots->rend());
        // Parent first, children in their order: a stack, with each object's children pushed reversed.
        while (!pending.empty()) {
            SceneObject* o = pending.back();
            pending.pop_back();
            objects->push_back(o);
            const auto& children = o->Children();
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    return *objects;
}

int CheckedFile::CountNamed(const std::string& name) const {
    if (!names) {
        names.emplace();
        for (const SceneObject* o : Objects()) ++(*names)[o->Name()];
    }
    auto it = names->find(name);
    return it == names->end() ? 0 : it->second;
}

const std::vector<SceneObject*>& ContentCheck::SceneObjects() const {
    static const std::vector<SceneObject*> none;
    return file ? file->Objects() : none;
}

bool ContentCheck::ActiveAsAuthored(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

void ContentCheck::Fail(std::string field, std::string expected, const SceneObject* about) {
    if (failure) return;
    std::string name = TemplateOf(about);
    failure = FieldError{std::move(field), std::move(expected), name, name.empty() ? "" : about->Name(),
                         name.empty() ? about : nullptr};
}

std::string SceneLoader::TemplatePath(const std::string& name) const {
    for (const std::string& p : world.assets->ListTree("templates", ".json"))
        if (p == name || p.ends_with("/" + name)) return "templates/" + p + ".json";
    return "templates/" + name + ".json";
}

std::string SceneLoader::Describe(const std::string& path) const {
    return world.assets->Describe(path);
}

// The file to blame: the scene, or for an included object the included file, unless the scene's override
// wrote the value.
std::string SceneLoader::Origin(const FileBuild& file, const ObjectDef* object, const std::string& field) const {
    if (!object || !object->from) return Describe(file.path);
    const Included& in = *object->from;
    if (SetByOverride(in.override, object->id, field))
        return Describe(file.path) + ", override of include \"" + in.name + "\"";
    return IncludedBy(file, in);
}

std::string SceneLoader::IncludedBy(const FileBuild& file, const Included& in) const {
    return Describe(in.path) + " (included by " + Describe(file.path) + ")";
}

void SceneLoader::Fail(const FileBuild& file, const ObjectDef* object, const std::string& field,
                       const std::string& expected, const Json* got, const FieldError* inside) {
    std::string m = Origin(file, object, field);
    if (object && !object->object->Name().empty()) {  // an entry that is no object has no name yet
        m += ": object \"" + object->object->Name() + "\"";
        if (!object->id.empty()) m += " (#" + object->id + ")";
    }
    if (!field.empty()) m += ", field " + field;
    m += ": expected " + expected;
    if (got) m += ", got " + Shown(*got);
    if (inside && !inside->insideTemplate.empty())
        m += " (in " + Describe(TemplatePath(inside->insideTemplate)) + ", object \"" + inside->insideObject + "\")";
    if (inside && inside->about)
        for (const ObjectDef& def : file.objects)
            if (def.object == inside->about && def.from && def.from != (object ? object->from : nullptr))
                m += " (in " + Describe(def.from->path) + ", object \"" + def.object->Name() + "\" (#" + def.id + "))";
    throw ContentError(m);
}

void SceneLoader::FailInclude(const FileBuild& file, const std::string& name, const std::string& field,
                              const std::string& expected, const Json* got) {
    std::string m = Describe(file.path) + ": include";
    if (!name.empty()) m += " \"" + name + "\"";
    m += ", field " + field + ": expected " + expected;
    if (got) m += ", got " + Shown(*got);
    throw ContentError(m);
}

Json SceneLoader::Parse(const std::string& path) {
    auto bytes = world.assets->Read(path);
    if (!bytes) throw ContentError(Describe(path) + ": " + world.assets->Problem(path));
    // Every way reading can fail (bad syntax, a number past double range, too deep, a key twice) ends in
    // one content error naming the file.
    try {
        Json out;
        GuardedReader reader(out);
        Json::sax_parse(*bytes, &reader);
        return out;
    } catch (const Json::parse_error& e) {
        // nlohmann reports the byte; a line number is what a person can find.
        size_t line = 1;
        for (size_t i = 0; i < e.byte && i < bytes->size(); ++i) line += (*bytes)[i] == '\n';
        throw ContentError(Describe(path) + ": malformed JSON near line " + std::to_string(line) + ": " +
                           e.what());
    } catch (const Json::out_of_range& e) {
        throw ContentError(Describe(path) + ": a number out of range: " + e.what());
    } catch (const ContentError& e) {
        throw ContentError(Describe(path) + ": " + e.what());
    } catch (const std::exception& e) {
        throw ContentError(Describe(path) + ": cannot be read: " + e.what());
    }
}

const Json& SceneLoader::ParseKept(const std::string& path) {
    if (!world.parsedFiles) world.parsedFiles = std::make_unique<ParsedFiles>();
    auto& kept = world.parsedFiles->byPath;
    if (auto it = kept.find(path); it != kept.end()) return it->second;
    return kept.emplace(path, Parse(path)).first->second;
}

std::vector<std::string> SceneLoader::ReadProject() {
    std::vector<std::string> layers(32);
    if (!world.assets->Exists("project.json")) return layers;
    FileBuild file("project.json");
    Json root = Parse(file.path);
    if (!root.is_object() || !root.contains("layers") || !root["layers"].is_object())
        Fail(file, nullptr, "layers", "an object of layer numbers to names, like {\"7\": \"Star\"}");
    for (auto& [key, value] : root["layers"].items()) {
        int n = -1;
        try {
            n = std::stoi(key);
        } catch (...) {
        }
        if (n < 0 || n > 31 || !value.is_string()) Fail(file, nullptr, "layers." + key, "a layer 0..31 named by a string", &value);
        layers[static_cast<size_t>(n)] = value.get<std::string>();
    }
    return layers;
}

SceneCatalogue SceneLoader::ReadCatalogue() {
    SceneCatalogue catalogue;
    if (!world.assets->Exists("catalogue.json")) return catalogue;
    FileBuild file("catalogue.json");
    Json root = Parse(file.path);
    if (!root.is_object()) Fail(file, nullptr, "", "an object with boot, levelSelect and levels");
    auto name = [&](const Json& holder, const std::string& key, const std::string& where) {
        if (!holder.contains(key) || !holder[key].is_string() || holder[key].get<std::string>().empty())
            Fail(file, nullptr, where, "a scene name", holder.contains(key) ? &holder[key] : nullptr);
        return holder[key].get<std::string>();
    };
    catalogue.boot = name(root, "boot", "boot");
    catalogue.levelSelect = name(root, "levelSelect", "levelSelect");
    if (!root.contains("levels") || !root["levels"].is_array())
        Fail(file, nullptr, "levels", "a list of {\"scene\": NAME, \"button\": SPRITE}");
    const Json& levels = root["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string where = "levels[" + std::to_string(i) + "]";
        if (!levels[i].is_object()) Fail(file, nullptr, where, "{\"scene\": NAME, \"button\": SPRITE}", &levels[i]);
        SceneCatalogue::Level level{name(levels[i], "scene", where + ".scene"), ""};
        const Json& entry = levels[i];
        if (!entry.contains("button") || !entry["button"].is_string() || entry["button"].get<std::string>().empty())
            Fail(file, nullptr, where + ".button", "the sprite of the level's button",
                 entry.contains("button") ? &entry["button"] : nullptr);
        level.button = entry["button"].get<std::string>();
        catalogue.levels.push_back(std::move(level));
    }
    if (root.contains("unlisted")) {
        const Json& unlisted = root["unlisted"];
        if (!unlisted.is_array()) Fail(file, nullptr, "unlisted", "a list of scene names", &unlisted);
        for (size_t i = 0; i < unlisted.size(); ++i) {
            if (!unlisted[i].is_string())
                Fail(file, nullptr, "unlisted[" + std::to_string(i) + "]", "a scene name", &unlisted[i]);
            catalogue.unlisted.push_back(unlisted[i].get<std::string>());
        }
    }
    // A scene listed twice would be two values for one name: which one a button means is unclear.
    std::vector<std::string> names = catalogue.Names();
    names.insert(names.end(), catalogue.unlisted.begin(), catalogue.unlisted.end());
    std::set<std::string> seen;
    for (const std::string& n : names)
        if (!seen.insert(n).second) Fail(file, nullptr, "", "every scene once, but \"" + n + "\" is listed twice");
    return catalogue;
}

void SceneLoader::BuildObjects(FileBuild& file, const Json& list, SceneObject* parent, bool asTemplate) {
    for (const Json& j : list) {
        if (j.is_object() && j.contains("include")) {
            if (asTemplate) Fail(file, nullptr, "include", "no include in a template; includes belong in scenes");
            if (including)
                throw ContentError(IncludedBy(file, *including) +
                                   ", field include: expected objects only; an "
                                   "included file includes nothing further");
            if (parent) Fail(file, nullptr, "children", "objects; an include belongs in the scene's \"objects\" list");
            Include(file, j);
            continue;
        }
        SceneObject* o = world.NewObject(parent);
        o->isTemplate = asTemplate;
        o->staged = !asTemplate;
        if (!asTemplate) world.sceneObjects.push_back(o);
        if (!parent) file.roots.push_back(o);
        file.objects.push_back({&j, o, "", including});
        ObjectDef& def = file.objects.back();
        // (An entry of an included file is blamed on that file.)
        if (!j.is_object()) Fail(file, &def, "", "an object description { \"id\": ..., ... }", &j);
        if (j.contains("name") && j["name"].is_string()) o->name = j["name"].get<std::string>();
        if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty())
            Fail(file, &def, "id", "a unique string id (\"id\": \"cat\")", j.contains("id") ? &j["id"] : nullptr);
        def.id = j["id"].get<std::string>();
        if (o->name.empty()) o->name = def.id;
        for (auto& [key, value] : j.items())
            if (!IsObjectKey(key)) Fail(file, &def, key, "one of id, name, tag, layer, active, position, rotation, scale, children, components", &value);
        const std::unordered_map<std::string, SceneObject*> noIds;
        FileContext ctx(world, noIds);
        auto field = [&](const char* key, auto& out, const char* expected) {
            auto at = j.find(key);
            if (at == j.end()) return;
            using F = std::remove_cvref_t<decltype(out)>;
            if (FieldReader<F>::Read(out, *at, ctx)) Fail(file, &def, key, expected, &*at);
        };
        if (j.contains("name") && !j["name"].is_string()) Fail(file, &def, "name", "a string", &j["name"]);
        field("tag", o->tag, "a string");
        field("layer", o->layer, "a layer number 0..31");
        if (o->layer < 0 || o->layer > 31) Fail(file, &def, "layer", "a layer number 0..31", &j["layer"]);
        field("active", o->activeSelf, "true or false");
        field("position", o->localPosition, "a point [x, y] or [x, y, z]");
        Vec3 euler;
        if (j.contains("rotation") && j["rotation"].is_number())
            field("rotation", euler.z, "Euler angles in degrees [x, y, z], or one number for z");
        else
            field("rotation", euler, "Euler angles in degrees [x, y, z], or one number for z");
        o->localRotation = Quat::Euler(euler.x, euler.y, euler.z);
        if (j.contains("scale") && j["scale"].is_number()) {
            float s = 1;
            field("scale", s, "a scale: one number or [x, y] or [x, y, z]");
            o->localScale = {s, s, s};
        } else {
            field("scale", o->localScale, "a scale: one number or [x, y] or [x, y, z]");
            // Two numbers scale the picture; depth keeps its scale of 1, so children keep their z order.
            if (j.contains("scale") && j["scale"].size() == 2) o->localScale.z = 1;
        }
        if (j.contains("components") && !j["components"].is_array())
            Fail(file, &def, "components", "a list of components", &j["components"]);
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail(file, &def, "children", "a list of objects", &j["children"]);
            BuildObjects(file, j["children"], o, asTemplate);
        }
    }
}

// An include entry: the included file's objects, with the override written into them, are built here as
// the scene's own, remembering where they came from so that errors name the right file.
void SceneLoader::Include(FileBuild& file, const Json& entry) {
    for (auto& [key, value] : entry.items())
        if (key != "include" && key != "override")
            FailInclude(file, "", key, "only \"include\" and \"override\" in an include entry", &value);
    const Json& name = entry["include"];
    if (!name.is_string() || name.get<std::string>().empty())
        FailInclude(file, "", "include", "the name of a file in includes/ (\"LevelCommon\")", &name);
    Included& in =
        file.includes.emplace_back(Included{name.get<std::string>(), "includes/" + name.get<std::string>() + ".json",
                                            Json::array(), entry.contains("override") ? &entry["override"] : nullptr});
    const bool kept = world.parsedFiles && world.parsedFiles->byPath.count(in.path);
    if (!kept && !world.assets->Exists(in.path))
        FailInclude(file, in.name, "include", "a file to include, but " + in.path + " is missing");
    if (in.override && !in.override->is_object())
        FailInclude(file, in.name, "override",
                    "an object keyed by the included objects' ids, like {\"finger\": {\"position\": [0, 10, 0]}}",
                    in.override);
    Json root = ParseKept(in.path);  // a copy: the override is written into it
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
        throw ContentError(IncludedBy(file, in) + ": expected a list of objects {\"objects\": [ ... ]}");
    for (auto& [key, value] : root.items())
        if (key != "objects")
            throw ContentError(IncludedBy(file, in) + ", field " + key +
                               ": expected only \"objects\" at the top of an included file, got " + Shown(value));
    in.objects = std::move(root["objects"]);
    Override(file, in);
    struct Done {
        const Included*& including;
        ~Done() { including = nullptr; }
    } done{including};
    including = &in;
    BuildObjects(file, in.objects, nullptr, false);
}

// Writes the include's override into its copy of the included objects, after checking that each block
// names an included object and only what may be set on it.
void SceneLoader::Override(FileBuild& file, Included& in) {
    if (!in.override) return;
    std::unordered_map<std::string, Json*> byId;
    std::vector<Json*> pending{&in.objects};
    while (!pending.empty()) {
        Json* list = pending.back();
        pending.pop_back();
        for (Json& j : *list) {
            if (!j.is_object()) continue;
            if (j.contains("id") && j["id"].is_string()) byId.emplace(j["id"].get<std::string>(), &j);
            if (j.contains("children") && j["children"].is_array()) pending.push_back(&j["children"]);
        }
    }
    for (auto& [id, block] : in.override->items()) {
        std::string field = "override." + id;
        auto it = byId.find(id);
        if (it == byId.end()) {
            std::set<std::string> ids;
            for (auto& [known, object] : byId) ids.insert(known);
            FailInclude(file, in.name, field, "the id of an object of " + in.path + " (" + Join(ids) + ")");
        }
        if (!block.is_object())
            FailInclude(file, in.name, field, "an object of values to set, like {\"position\": [0, 10, 0]}", &block);
        Json& object = *it->second;
        for (auto& [key, value] : block.items()) {
            if (OverrideKeys.count(key)) {
                object[key] = value;
                continue;
            }
            const Json* components = object.contains("components") ? &object["components"] : nullptr;
            int carried = 0;
            if (components && components->is_array())
                for (const Json& c : *components) carried += c.is_object() && c.value("type", Json()) == key;
            if (carried > 1)
                FailInclude(file, in.name, field + "." + key,
                            "a component the object carries once, not " + std::to_string(carried) + " times");
            if (!world.Registry().Find(key) || carried == 0)
                FailInclude(file, in.name, field + "." + key,
                            "one of " + Join(OverrideKeys) + ", or a component type that object \"" + id + "\" carries");
            if (!value.is_object())
                FailInclude(file, in.name, field + "." + key, "an object of " + key + "'s fields to set", &value);
            if (value.contains("type"))
                FailInclude(file, in.name, field + "." + key + ".type", "only fields; the component's type stays");
            for (Json& c : object["components"])
                if (c.is_object() && c.value("type", Json()) == key)
                    for (auto& [f, v] : value.items()) c[f] = v;
        }
    }
}

void SceneLoader::CreateComponents(FileBuild& file) {
    for (auto& def : file.objects) {
        if (file.ids.count(def.id)) {
            const ObjectDef& first = *std::find_if(file.objects.begin(), file.objects.end(),
                                                   [&](const ObjectDef& d) { return d.id == def.id; });
            if (first.from != def.from)
                Fail(file, &def, "id",
                     "an id used once in the scene and what it includes (\"" + def.id + "\" is also used in " +
                         Describe(first.from ? first.from->path : file.path) + ")");
            Fail(file, &def, "id", "an id used once in the file (\"" + def.id + "\" is used twice)");
        }
        file.ids[def.id] = def.object;
    }
    const ComponentRegistry& registry = world.Registry();
    for (auto& def : file.objects) {
        const Json& j = *def.json;
        if (!j.contains("components")) continue;
        for (const Json& cj : j["components"]) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Fail(file, &def, "components", "a component {\"type\": \"Name\", ...}", &cj);
            const ComponentType* type = registry.Find(cj["type"].get<std::string>());
            if (!type) Fail(file, &def, "type", "a known component type", &cj["type"]);
            file.made.push_back({&def, &cj, type, def.object->Attach(type->Make())});
        }
    }
}

namespace {
// Whether `v` holds the string `text` anywhere inside (the parser bounds the depth).
bool Mentions(const Json& v, const std::string& text) {
    if (v.is_string()) return v.get_ref<const std::string&>() == text;
    if (v.is_array() || v.is_object())
        for (const Json& item : v)
            if (Mentions(item, text)) return true;
    return false;
}
// Whether `v` holds anywhere inside a "#id" that names no object of the file.
bool NamesMissingId(const Json& v, const std::unordered_map<std::string, SceneObject*>& ids) {
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        return text.size() > 1 && text[0] == '#' && !ids.count(text.substr(1));
    }
    if (v.is_array() || v.is_object())
        for (const Json& item : v)
            if (NamesMissingId(item, ids)) return true;
    return false;
}
}  // namespace

// Fields are read once every component exists (of the file, and of every template), so that a field can
// name a component of an object further down the file, or of a template loaded after this one.
void SceneLoader::ReadFields(FileBuild& file) {
    FileContext ctx(world, file.ids);
    const SceneObject* self = file.asTemplate && !file.roots.empty() ? file.roots.front() : nullptr;
    for (auto& [def, cj, type, c] : file.made) {
        const std::string& typeName = type->Name();
        for (auto& [key, value] : cj->items()) {
            if (key == "type") continue;
            // A copy remaps a reference to its own template onto itself, so it would copy itself again.
            if (self && Mentions(value, "@" + self->Name()))
                Fail(file, def, typeName + "." + key,
                     "a template other than \"" + self->Name() + "\" itself: a template cannot copy itself", &value);
            const FieldDesc* f = type->FindField(key);
            if (!f) {
                std::string known;
                for (auto& fd : type->Fields()) known += (known.empty() ? "" : ", ") + fd.name;
                Fail(file, def, typeName + "." + key,
                     known.empty() ? "no fields on " + typeName : "one of the fields of " + typeName + ": " + known);
            }
            if (auto e = f->read(*c, value, ctx)) {
                const Json* got = &value;
                if (!e->where.empty()) got = nullptr;
                // An id the scene names may have been meant to come by an include ("#finger").
                std::string expected = e->expected;
                if (!file.includes.empty() && NamesMissingId(value, file.ids)) {
                    expected += " (nor in what it includes:";
                    for (const Included& in : file.includes) expected += " " + Describe(in.path);
                    expected += ")";
                }
                Fail(file, def, typeName + "." + key + e->where, expected, got);
            }
        }
    }
}

std::string SceneLoader::SceneOf(const FileBuild& file) {
    std::string scene = file.path.substr(file.path.find('/') + 1);
    return scene.substr(0, scene.rfind('.'));
}

void SceneLoader::RunChecks(FileBuild& file) {
    // The counts come first: they take one pass, so a file of thousands of copies of a scene's one
    // controller is refused before each copy's own checks, which may look across the whole file, run.
    FirstOfType first = CountPieces(file);
    CheckedFile checked(&file.roots);
    for (auto& def : file.objects) {
        for (auto& c : def.object->Components()) {
            const ComponentType* type = world.Registry().TypeOf(*c);
            if (auto e = type->Check(*c, world, &checked))
                Fail(file, &def, e->where.empty() ? type->Name() : type->Name() + "." + e->where, e->expected,
                     nullptr, &*e);
        }
    }
    CheckNeeds(file, first);
}

// The counts that component types declare at registration: at most one per object or per scene, and
// the pieces a scene needs beside them. A level scene so holds exactly one controller, one pointer
// controller, one victory show and one registry, and nothing else is needed for a new level.
SceneLoader::FirstOfType SceneLoader::CountPieces(FileBuild& file) {
    const std::string scene = SceneOf(file);
    FirstOfType first;
    for (auto& [def, cj, type, c] : file.made) {
        if (!type->OnlyIn().empty() && (file.asTemplate || scene != type->OnlyIn()))
            Fail(file, def, type->Name(),
                 "a " + type->Name() + " only in the scene " + type->OnlyIn() + ": " + type->OnlyInWhy());
        // A copy of a template carries all of it: a piece its scene holds once would come twice.
        if (type->OnePerScene() && file.asTemplate)
            Fail(file, def, type->Name(),
                 "no " + type->Name() + " in a template: every copy would add one more to a scene that holds one");
        if (type->OnePerScene()) RequireActive(file, *def, type->Name());
        if (type->OnePerObject()) {
            int same = 0;
            for (auto& other : def->object->Components()) same += other && type->Is(*other);
            if (same > 1) Fail(file, def, type->Name(), "one " + type->Name() + " on an object, not " + std::to_string(same));
        }
        if (!type->OnePerScene() || file.asTemplate) {
            first.try_emplace(type, def);
            continue;
        }
        auto [at, fresh] = first.try_emplace(type, def);
        if (!fresh)
            Fail(file, def, type->Name(),
                 "one " + type->Name() + " in the scene, but object \"" + at->second->object->Name() +
                     "\" has one already");
    }
    return first;
}

void SceneLoader::CheckNeeds(FileBuild& file, const FirstOfType& first) {
    if (file.asTemplate) return;
    const ComponentRegistry& registry = world.Registry();
    const std::string scene = SceneOf(file);
    // A piece may come by an include: a missing one may be missing from there.
    std::string where = "the same scene";
    bool firstInclude = true;
    for (const Included& in : file.includes) {
        where += (firstInclude ? " or what it includes: " : ", ") + Describe(in.path);
        firstInclude = false;
    }
    for (auto& [type, def] : first)
        for (const ComponentType::ScenePiece& piece : type->NeedsInScene()) {
            const ObjectDef* holder = nullptr;
            for (auto& [otherDef, otherJson, otherType, other] : file.made) {
                if (!piece.is(*other)) continue;
                // Blamed on the second holder: the one added where it does not belong, maybe in an include.
                if (holder)
                    Fail(file, otherDef, otherType->Name(),
                         "one " + piece.what + " in the scene, which " + type->Name() + " needs, but objects \"" +
                             holder->object->Name() + "\" and \"" + otherDef->object->Name() + "\" both hold one");
                holder = otherDef;
            }
            if (holder) RequireActive(file, *holder, piece.what);
            if (!holder)
                Fail(file, def, type->Name(), "a " + piece.what + " in " + where + ", which " + type->Name() + " needs");
        }
    for (const std::string& needed : registry.NeededIn(scene)) {
        const ComponentType* n = registry.Find(needed);
        if (!n || !first.count(n)) Fail(file, nullptr, "", "a " + needed + " somewhere in the scene " + scene);
    }
}

// The scene's one controller, show, registry or pointer controller takes no steps on an inactive object,
// so the scene would never go on.
void SceneLoader::RequireActive(const FileBuild& file, const ObjectDef& def, const std::string& what) {
    if (!file.asTemplate && !ContentCheck::ActiveAsAuthored(def.object))
        Fail(file, &def, "active",
             "an object authored active, with its parents, for its " + what +
                 ": on an inactive one it takes no steps and the scene never goes on");
}

std::vector<SceneObject*> SceneLoader::StageScene(const std::string& name) {
    FileBuild file("scenes/" + name + ".json");
    const bool kept = world.parsedFiles && world.parsedFiles->byPath.count(file.path);
    if (!kept && !world.assets->Exists(file.path))
        throw ContentError(Describe(file.path) + ": no scene named \"" + name + "\"");
    const Json& root = ParseKept(file.path);
    try {
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
            Fail(file, nullptr, "objects", "a scene {\"objects\": [ ... ]}");
        for (auto& [key, value] : root.items())
            if (key != "objects") Fail(file, nullptr, key, "only \"objects\" at the top of a scene", &value);
        BuildObjects(file, root["objects"], nullptr, false);
        CreateComponents(file);
        ReadFields(file);
        RunChecks(file);
    } catch (...) {
        Discard(file.roots);
        throw;
    }
    return file.roots;
}

void SceneLoader::Unstage(SceneObject& root) {
    root.staged = false;
    for (SceneObject* child : root.children) Unstage(*child);
}

void SceneLoader::Discard(const std::vector<SceneObject*>& roots) {
    for (SceneObject* r : roots) world.MarkDestroyed(*r);
    world.RemoveDestroyed();
}

std::vector<SceneObject*> SceneLoader::LoadTemplates() {
    std::vector<FileBuild> files;
    std::vector<Json> jsons;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::string> pathOfName;
    auto paths = world.assets->ListTree("templates", ".json");
    jsons.reserve(paths.size());
    for (auto& p : paths) {
        files.emplace_back("templates/" + p + ".json");
        files.back().asTemplate = true;
        names.push_back(p.substr(p.rfind('/') + 1));
        auto [first, fresh] = pathOfName.emplace(names.back(), files.back().path);
        if (!fresh)
            throw ContentError(Describe(files.back().path) +
                               ": expected a template name used once under templates/, but \"" + names.back() +
                               "\" is also " + Describe(first->second));
        jsons.push_back(Parse(files.back().path));
    }
    std::vector<SceneObject*> all;
    for (size_t i = 0; i < files.size(); ++i) {
        Json list = Json::array();
        list.push_back(jsons[i]);
        jsons[i] = list;
        BuildObjects(files[i], jsons[i], nullptr, true);
        SceneObject* root = files[i].roots.front();
        if (root->Name() != names[i])
            Fail(files[i], &files[i].objects.front(), "name", "the template's name to match its file name \"" + names[i] + "\"");
        // A copy takes its template's active flag: a copy of an inactive one would never show.
        if (!root->ActiveSelf())
            Fail(files[i], &files[i].objects.front(), "active",
                 "a template authored active: its copies would never show");
        world.templates.push_back(root);
        all.push_back(root);
    }
    for (auto& f : files) CreateComponents(f);
    for (auto& f : files) ReadFields(f);
    for (auto& f : files) RunChecks(f);
    return all;
}

}  // namespace lh
