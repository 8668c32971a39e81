/*
 * Turns template JSON into a checked node tree, builds live objects from that tree, and writes
 * live hierarchies back out as JSON. FromJson parses once and keeps the document beside the nodes,
 * because component specs point into it rather than copying their fields. Each Instantiate then
 * makes two passes over the nodes: one creates objects and placement, the next looks up a factory
 * per component and hands it a TemplateFields reader. The factory table is process-wide behind a
 * mutex, while decoded inline materials are cached per template and shared by its instances.
 */
#include "platform/engine/Template.h"

#include <mutex>
#include <unordered_map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"

namespace farsail::engine {

void RegisterEngineComponentTypes();  // Components.cpp

namespace {

// The lock covers every access to the map. It is not recursive, so nothing may run the engine's
// own registration while holding it.
struct Registry {
    std::mutex lock;
    std::unordered_map<std::string, ComponentTypes::Factory> factories;
};

// A function-local static is built on first use, so types can be registered during static
// initialisation whatever the order of the source files.
Registry& Types() {
    static Registry registry;
    return registry;
}

// Runs the engine's registration once per process, on the first Register or Find. Other threads
// arriving meanwhile wait until it has finished.
void EnsureEngineTypes() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterEngineComponentTypes(); });
}

// Fills `node` from `v` and recurses into its children, stopping at the first error. `path` is the
// parent's path, used only in messages, and `count` is one running total shared by the whole tree.
Result<void> ParseNode(const json::Value& v, TemplateNode& node, int depth, size_t& count,
                       const std::string& path) {
    // The root has depth 0, so a node at exactly kMaxTemplateDepth still passes. Checking before
    // any recursion also bounds the stack used by the later recursive passes.
    if (depth > limits::kMaxTemplateDepth) {
        return Error{path + ": nested deeper than " + std::to_string(limits::kMaxTemplateDepth)};
    }
    // Counts this node before comparing, so exactly kMaxTemplateNodes objects are accepted and the
    // next one fails.
    if (++count > limits::kMaxTemplateNodes) {
        return Error{"more than " + std::to_string(limits::kMaxTemplateNodes) + " objects"};
    }
    if (!v.IsObject()) {
        return Error{path + ": not an object"};
    }
    Vec3 euler;
    // Presence is noted separately because an absent member leaves the out-value alone and could
    // not be told from a stored zero or identity.
    bool hasEuler = json::Member(v, "rotation") != nullptr;
    Vec4 q{0, 0, 0, 1};
    bool hasQuat = json::Member(v, "quaternion") != nullptr;
    Result<void> read =
        json::All({json::String(v, "name", node.name, 1024), json::Bool(v, "active", node.active),
                   json::Int(v, "layer", node.layer), json::Vector3(v, "position", node.position),
                   json::Vector3(v, "rotation", euler), json::Vector4(v, "quaternion", q),
                   json::Vector3(v, "scale", node.scale)});
    if (!read) {
        return Error{path + ": " + read.error()};
    }
    // The quaternion wins when both forms are stored, though a malformed "rotation" still fails
    // the read above. It is normalised because hand-written values need not have unit length.
    if (hasQuat) {
        node.rotation = Quat(q.x, q.y, q.z, q.w).Normalized();
    } else if (hasEuler) {
        node.rotation = Quat::Euler(euler);
    }
    // Parsing paths begin with the root's own name: a child "bg" under "UILogin" reports its
    // errors as "UILogin/bg".
    std::string here = path.empty() ? node.name : path + "/" + node.name;
    if (const json::Value* comps = json::Member(v, "components")) {
        if (!comps->IsArray()) {
            return Error{here + ": \"components\" is not a list"};
        }
        for (const auto& c : comps->GetArray()) {
            TemplateNode::ComponentSpec spec;
            if (!c.IsObject() || !json::String(c, "type", spec.type, 256) || spec.type.empty()) {
                return Error{here + ": a component has no type"};
            }
            // Points into the JSON document, not into the node, so moving nodes between vectors
            // leaves it valid. It lives as long as the document does.
            spec.fields = &c;
            node.components.push_back(std::move(spec));
        }
    }
    if (const json::Value* children = json::Member(v, "children")) {
        if (!children->IsArray()) {
            return Error{here + ": \"children\" is not a list"};
        }
        for (const auto& c : children->GetArray()) {
            TemplateNode child;
            Result<void> parsed = ParseNode(c, child, depth + 1, count, here);
            if (!parsed) {
                return parsed;
            }
            node.children.push_back(std::move(child));
        }
    }
    return Ok();
}

// Creates the object and its whole subtree without components. The node's own active flag is left
// to the caller, which applies it once the subtree below is complete.
SceneObject* Build(Engine& engine, const TemplateNode& node, Transform* parent) {
    SceneObject* object = engine.CreateObject(node.name, parent);
    object->SetLayer(node.layer);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    for (const TemplateNode& child : node.children) {
        SceneObject* c = Build(engine, child, &t);
        c->SetActive(child.active);
    }
    return object;
}

// Gives the material decoder a lookup that finds nothing, so an inline material cannot pull in
// other assets through it.
class NoLookup : public AssetLookup {
public:
    Asset* Find(std::string_view, AssetKind) override { return nullptr; }
};

// Adds components to `object` first and then to its children, in stored order. `root` stays the
// instance's root throughout, since object fields are resolved from there, and `path` serves the
// warnings.
void AddComponents(const Template& owner, const std::string& templateName, const TemplateNode& node,
                   SceneObject& object, const SceneObject& root, const std::string& path) {
    for (const TemplateNode::ComponentSpec& spec : node.components) {
        const ComponentTypes::Factory* factory = ComponentTypes::Find(spec.type);
        if (factory == nullptr) {
            kEngineLog.Warning("template " + templateName + ": object \"" + path +
                               "\": unknown component type \"" + spec.type + "\"");
            continue;
        }
        // A factory may add several components before it fails. Remembering the count lets the
        // loop below remove just those, newest first, and keep the ones from earlier specs.
        size_t before = object.Components().size();
        TemplateFields fields(*spec.fields, root, &owner);
        if (!(*factory)(object, fields)) {
            kEngineLog.Warning("template " + templateName + ": object \"" + path + "\": component \"" +
                               spec.type + "\": " + fields.Error());
            while (object.Components().size() > before) {
                Engine::Get().DestroyImmediate(object.Components().back());
            }
        }
    }
    Transform& t = object.GetTransform();
    // Pairs node and object by index, which holds because Build created the children in this same
    // order. A factory must therefore not remove or reorder existing children. Paths here leave
    // out the root's name: "", then "bg", then "bg/icon".
    for (size_t i = 0; i < node.children.size(); ++i) {
        const TemplateNode& child = node.children[i];
        AddComponents(owner, templateName, child, t.Child(static_cast<int>(i))->Owner(), root,
                      path.empty() ? child.name : path + "/" + child.name);
    }
}

// Writes one object and, recursively, its children in sibling order, using the member names
// ParseNode reads.
void WriteNode(rapidjson::Writer<rapidjson::StringBuffer>& w, const SceneObject& object) {
    auto vec = [&](const char* key, std::initializer_list<float> values) {
        w.Key(key);
        w.StartArray();
        for (float f : values) {
            w.Double(f);
        }
        w.EndArray();
    };
    const Transform& t = object.GetTransform();
    w.StartObject();
    w.Key("name");
    w.String(object.Name().c_str(), static_cast<rapidjson::SizeType>(object.Name().size()));
    w.Key("active");
    w.Bool(object.ActiveSelf());
    w.Key("layer");
    w.Int(object.Layer());
    Vec3 p = t.LocalPosition();
    Quat q = t.LocalRotation();
    Vec3 s = t.LocalScale();
    vec("position", {p.x, p.y, p.z});
    // Stored as a quaternion so that reading it back needs no conversion through Euler angles.
    vec("quaternion", {q.x, q.y, q.z, q.w});
    vec("scale", {s.x, s.y, s.z});
    w.Key("children");
    w.StartArray();
    for (int i = 0; i < t.ChildCount(); ++i) {
        WriteNode(w, t.Child(i)->Owner());
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

// ================================================================ fields

bool TemplateFields::Kept(Result<void> read) const {
    // Turns a reader's result into the bool that factories test. The error is not cleared on
    // success, so Error() is meaningful only after a reader has returned false.
    if (!read) {
        m_error = read.error();
        return false;
    }
    return true;
}

const rapidjson::Value* TemplateFields::Raw(const char* name) const {
    return json::Member(m_fields, name);
}
bool TemplateFields::Has(const char* name) const {
    return Raw(name) != nullptr;
}
bool TemplateFields::Float(const char* name, float& out) const {
    return Kept(json::Float(m_fields, name, out));
}
bool TemplateFields::Int(const char* name, int& out) const {
    return Kept(json::Int(m_fields, name, out));
}
bool TemplateFields::Bool(const char* name, bool& out) const {
    return Kept(json::Bool(m_fields, name, out));
}
bool TemplateFields::String(const char* name, std::string& out) const {
    return Kept(json::String(m_fields, name, out));
}
bool TemplateFields::Vector2(const char* name, Vec2& out) const {
    return Kept(json::Vector2(m_fields, name, out));
}
bool TemplateFields::Vector3(const char* name, Vec3& out) const {
    return Kept(json::Vector3(m_fields, name, out));
}
bool TemplateFields::Vector4(const char* name, Vec4& out) const {
    return Kept(json::Vector4(m_fields, name, out));
}
bool TemplateFields::ColorOf(const char* name, Color& out) const {
    return Kept(json::ColorOf(m_fields, name, out));
}
bool TemplateFields::RectOf(const char* name, Rect& out) const {
    return Kept(json::RectOf(m_fields, name, out));
}

// Collects into a local list, so `out` keeps its old content on failure and is replaced as a whole
// on success.
bool TemplateFields::Strings(const char* name, std::vector<std::string>& out) const {
    const rapidjson::Value* v = Raw(name);
    if (v == nullptr) {
        return true;
    }
    std::vector<std::string> list;
    if (v->IsArray()) {
        for (const auto& e : v->GetArray()) {
            if (!e.IsString()) {
                list.clear();
                break;
            }
            list.emplace_back(e.GetString(), e.GetStringLength());
        }
        // Equal sizes mean every element was a text. ["a", 3] leaves 0 against 2 and fails, while
        // [] gives 0 against 0 and sets `out` to an empty list.
        if (list.size() == v->Size()) {
            out = std::move(list);
            return true;
        }
    }
    m_error = std::string("\"") + name + "\" is not a list of texts";
    return false;
}

bool TemplateFields::Floats(const char* name, std::vector<float>& out) const {
    const rapidjson::Value* v = Raw(name);
    if (v == nullptr) {
        return true;
    }
    if (v->IsArray()) {
        std::vector<float> list;
        for (const auto& e : v->GetArray()) {
            float value = 0;
            if (!json::ReadFloat(e, value)) {
                break;
            }
            list.push_back(value);
        }
        // A bad element ends the loop early and leaves the list short: [1, "x"] yields 1 against 2
        // and fails.
        if (list.size() == v->Size()) {
            out = std::move(list);
            return true;
        }
    }
    m_error = std::string("\"") + name + "\" is not a list of numbers";
    return false;
}

bool TemplateFields::Vectors3(const char* name, std::vector<Vec3>& out) const {
    const rapidjson::Value* v = Raw(name);
    if (v == nullptr) {
        return true;
    }
    if (v->IsArray()) {
        std::vector<Vec3> list;
        for (const auto& e : v->GetArray()) {
            // Each element must itself read as three numbers; one that does not makes the whole
            // field fail.
            float f[3];
            if (!json::Floats(e, f, 3)) {
                break;
            }
            list.emplace_back(f[0], f[1], f[2]);
        }
        if (list.size() == v->Size()) {
            out = std::move(list);
            return true;
        }
    }
    m_error = std::string("\"") + name + "\" is not a list of 3D vectors";
    return false;
}

bool TemplateFields::Object(const char* name, SceneObject*& out) const {
    std::string path;
    if (!String(name, path)) {
        return false;
    }
    // String also succeeds for an absent field and leaves `path` empty. Without this test, absence
    // would be taken for "", which names the root.
    if (!Has(name)) {
        return true;
    }
    if (path.empty()) {
        // The reader holds the root as const, but factories need an object they can store and
        // change. Instantiate created it as non-const, so the cast is valid.
        out = const_cast<SceneObject*>(&m_root);
        return true;
    }
    Transform* found = m_root.GetTransform().Find(path);
    if (found == nullptr) {
        m_error = std::string("\"") + name + "\" names \"" + path + "\", which the template does not hold";
        return false;
    }
    out = &found->Owner();
    return true;
}

// Decodes each inline material at most once per template while it stays alive. With no owner there
// is no cache, and every call decodes new materials.
bool TemplateFields::Materials(const char* name, std::vector<Material*>& out) const {
    const rapidjson::Value* v = Raw(name);
    if (v == nullptr) {
        return true;
    }
    if (!v->IsArray()) {
        m_error = std::string("\"") + name + "\" is not a list of materials";
        return false;
    }
    std::vector<Material*> list;
    for (const auto& m : v->GetArray()) {
        Ref<Material>* cached = nullptr;
        if (m_owner != nullptr) {
            // The key is the address of the JSON element, which is stable because the template
            // keeps its document. The first use inserts an empty Ref, and a Ref whose material is
            // gone leads to a fresh decode.
            cached = &m_owner->m_materials[&m];
            if (Material* live = cached->Get()) {
                list.push_back(live);
                continue;
            }
        }
        // DecodeAsset takes stored bytes, so the parsed element is written back to JSON text
        // first.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        m.Accept(writer);
        std::string matName = m_owner != nullptr ? m_owner->Name() : std::string();
        NoLookup none;
        Result<Asset*> r = DecodeAsset(AssetKind::Material, matName,
                                       std::string(buffer.GetString(), buffer.GetSize()), "", none);
        if (!r.ok()) {
            m_error = std::string("\"") + name + "\": " + r.error();
            return false;
        }
        auto* material = static_cast<Material*>(*r);
        // A material's own "name" replaces the template's name given to the decoder above.
        if (const rapidjson::Value* n = json::Member(m, "name"); n != nullptr && n->IsString()) {
            material->SetName(n->GetString());
        }
        if (cached != nullptr) {
            *cached = material;
        }
        list.push_back(material);
    }
    out = std::move(list);
    return true;
}

// ================================================================ registry

void ComponentTypes::Register(std::string type, Factory factory) {
    // Engine types go in first, so a caller's factory for the same type replaces the engine's
    // instead of being overwritten later. This must come before the lock, which that registration
    // also needs.
    EnsureEngineTypes();
    Registry& r = Types();
    std::lock_guard<std::mutex> guard(r.lock);
    r.factories[std::move(type)] = std::move(factory);
}

// Does not call EnsureEngineTypes, so it can be used from inside RegisterEngineComponentTypes,
// where entering the same call_once again would deadlock.
void ComponentTypes::RegisterDefault(std::string type, Factory factory) {
    Registry& r = Types();
    std::lock_guard<std::mutex> guard(r.lock);
    r.factories.try_emplace(std::move(type), std::move(factory));
}

const ComponentTypes::Factory* ComponentTypes::Find(std::string_view type) {
    EnsureEngineTypes();
    Registry& r = Types();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.factories.find(std::string(type));
    // The pointer outlives the lock because unordered_map does not move its elements when it
    // grows. Registering the type again assigns to the same element.
    return it == r.factories.end() ? nullptr : &it->second;
}

// ================================================================ templates

Result<Template*> Template::FromJson(std::string name, std::string_view text) {
    auto doc = std::make_shared<rapidjson::Document>();
    if (Result<void> parsed = json::ParseObject(*doc, text); !parsed) {
        return Error{parsed.error()};
    }
    auto t = std::make_unique<Template>();
    size_t count = 0;
    if (Result<void> parsed = ParseNode(*doc, t->m_root, 0, count, ""); !parsed) {
        return Error{parsed.error()};
    }
    // Only the root falls back to the asset name; an unnamed child keeps an empty name. This
    // copies `name`, so it has to precede the move below.
    if (t->m_root.name.empty()) {
        t->m_root.name = name;
    }
    // Keeps the document alive for the field pointers held in the nodes and for the material cache
    // keys.
    t->m_doc = std::move(doc);
    t->SetName(std::move(name));
    return Engine::Get().Adopt(std::move(t));
}

// The root is set up here rather than by Build because it takes the "(Clone)" suffix and must be
// inactive before anything is placed under it.
SceneObject* Template::Instantiate(Transform* parent) const {
    Engine& engine = Engine::Get();
    SceneObject* root = engine.CreateObject(m_root.name + "(Clone)", parent);
    // Held inactive while it is built, so no component is created before all exist.
    root->SetActive(false);
    root->SetLayer(m_root.layer);
    Transform& t = root->GetTransform();
    t.SetLocalPosition(m_root.position);
    t.SetLocalRotation(m_root.rotation);
    t.SetLocalScale(m_root.scale);
    for (const TemplateNode& child : m_root.children) {
        SceneObject* c = Build(engine, child, &t);
        c->SetActive(child.active);
    }
    // Runs after all objects exist, so a component can name any object of the instance, even one
    // later in the order.
    AddComponents(*this, Name(), m_root, *root, *root, "");
    root->SetActive(m_root.active);
    return root;
}

std::string TemplateJsonOf(const SceneObject& object) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    WriteNode(w, object);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace farsail::engine
