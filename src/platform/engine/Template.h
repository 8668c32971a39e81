#pragma once
// Templates: stored object hierarchies that instantiate into the scene.
//
// Stored form (bundle payload of kind template, also written by hand in fixtures):
//   {"name": "UILogin", "active": true, "layer": 5,
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "AudioSource", "loop": true, "volume": 0.5}, ...],
//    "children": [{"name": "bg", ...}, ...]}
// Every member but "name" may be left out; "rotation" is Euler degrees ("quaternion"
// [x, y, z, w] may stand instead). A component's other members are its editor-set
// fields, read by the factory registered for its type (ComponentTypes). Fields that
// point at objects of the same template hold a child path from the template's root
// ("" is the root itself), resolved once the whole hierarchy exists.
//
// Instantiating builds every object first, then adds the components in depth-first
// order, then activates the root as stored, so components are created (OnCreate)
// only once the hierarchy and all its components exist. The root is named
// "<name>(Clone)". Unknown component types and fields that do not read are logged
// with the template, object path and type, and the component is left out.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "platform/base/Limits.h"
#include "platform/engine/Asset.h"

namespace farsail::engine {

struct TemplateNode {
    struct ComponentSpec {
        std::string type;
        const rapidjson::Value* fields = nullptr;  // inside the template's document
    };
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::vector<ComponentSpec> components;
    std::vector<TemplateNode> children;
};

// The fields of one stored component, with typed readers. A reader fails (returns
// false and names the field in Error()) only when the field is present with the
// wrong type; an absent field leaves the out-value as it was.
class Template;
class Material;

class TemplateFields {
public:
    TemplateFields(const rapidjson::Value& fields, const SceneObject& root, const Template* owner = nullptr)
        : m_fields(fields), m_root(root), m_owner(owner) {}

    bool Has(const char* name) const;
    bool Float(const char* name, float& out) const;
    bool Int(const char* name, int& out) const;
    bool Bool(const char* name, bool& out) const;
    bool String(const char* name, std::string& out) const;
    bool Vector2(const char* name, Vec2& out) const;
    bool Vector3(const char* name, Vec3& out) const;
    bool Vector4(const char* name, Vec4& out) const;
    bool ColorOf(const char* name, Color& out) const;
    bool RectOf(const char* name, Rect& out) const;
    bool Strings(const char* name, std::vector<std::string>& out) const;
    bool Floats(const char* name, std::vector<float>& out) const;
    bool Vectors3(const char* name, std::vector<Vec3>& out) const;
    // An object of the instance named by a child path; absent leaves `out` alone, a path
    // that names nothing fails.
    bool Object(const char* name, SceneObject*& out) const;
    // Materials written in place (the stored form of Material.h); every instance of one
    // template shares them.
    bool Materials(const char* name, std::vector<Material*>& out) const;
    // The raw JSON of a field, or null.
    const rapidjson::Value* Raw(const char* name) const;

    const std::string& Error() const { return m_error; }

private:
    const rapidjson::Value& m_fields;
    const SceneObject& m_root;
    const Template* m_owner;
    mutable std::string m_error;
};

// Component factories by stored type name, process-wide.
class ComponentTypes {
public:
    // Adds the component to `target` and fills it from `fields`; false when a field does
    // not read (the factory may already have added the component: it is removed again).
    using Factory = std::function<bool(SceneObject& target, const TemplateFields& fields)>;
    static void Register(std::string type, Factory factory);
    // The same, keeping a factory already registered for the type.
    static void RegisterDefault(std::string type, Factory factory);
    static const Factory* Find(std::string_view type);
};

class Template : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;
    AssetKind Kind() const override { return kKind; }

    // A template of the current engine (which owns it) from its stored form, or what is wrong with it.
    static Result<Template*> FromJson(std::string name, std::string_view json);

    const TemplateNode& Root() const { return m_root; }
    // A new instance named "<name>(Clone)", as the last child of `parent` keeping the
    // stored local placement, or a root at that placement.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

private:
    friend class TemplateFields;
    std::shared_ptr<rapidjson::Document> m_doc;
    TemplateNode m_root;
    mutable std::map<const rapidjson::Value*, Ref<Material>> m_materials;
};

// Stored form of a live hierarchy's names, activity, layers and placement (no
// components): what a fixture or a tool writes to make a template of a built scene part.
std::string TemplateJsonOf(const SceneObject& object);

}  // namespace farsail::engine
