#pragma once
// Materials and meshes. A material is a shader name, a render queue and named
// properties (floats, colours, vectors, textures, matrices); renderers share one or
// make their own instance (Renderers.h). A property never set reads as zero (colours
// as transparent black, textures as none, matrices as the identity).
//
// Stored in bundles as JSON:
//   {"shader": "UI/Default", "renderQueue": 3000, "floats": {"_Alpha": 1},
//    "colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Offset": [0, 0, 0, 0]},
//    "textures": {"_MainTex": "<texture name in the same bundle>"}}
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace farsail::engine {

class Texture2D;

constexpr int kRenderQueueGeometry = 2000;

// A shader, a render queue and named properties (see the top of this file).
class Material : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    Material() = default;
    explicit Material(std::string shader) : m_shader(std::move(shader)) {}
    // A copy takes the shader, the queue and every property.
    Material(const Material&) = default;
    AssetKind Kind() const override { return kKind; }

    const std::string& Shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }
    // The queue set on the material, else the geometry queue.
    int RenderQueue() const { return m_renderQueue >= 0 ? m_renderQueue : kRenderQueueGeometry; }
    // -1 returns to the shader's queue.
    void SetRenderQueue(int queue) { m_renderQueue = queue < -1 ? -1 : queue; }

    // Whether any property of that name was set.
    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    // Integers are kept as floats; read back truncated.
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value) { m_colors[std::string(name)] = value; }
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, Vec4 value) { m_vectors[std::string(name)] = value; }
    // Textures are shared, never owned: a destroyed one reads as none.
    Texture2D* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture2D* texture);
    Mat4 GetMatrix(std::string_view name) const;
    void SetMatrix(std::string_view name, const Mat4& value) { m_matrices[std::string(name)] = value; }

    // "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }
    Texture2D* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture2D* texture) { SetTexture("_MainTex", texture); }

    // Takes every property of `other` (its shader and queue stay as they are).
    void CopyPropertiesFrom(const Material& other);

    // Made at run time and kept out of saved scenes.
    bool dontSave = false;

private:
    std::string m_shader = "Standard";
    int m_renderQueue = -1;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, Vec4, std::less<>> m_vectors;
    std::map<std::string, Ref<Texture2D>, std::less<>> m_textures;
    std::map<std::string, Mat4, std::less<>> m_matrices;
};

// Triangles in 3D with texture coordinates and vertex colours; made by game code, by
// renderers and mesh filters (as assets), and by interface graphics (kept by value).
class Mesh : public EngineObject {
public:
    Mesh() = default;
    Mesh(const Mesh&) = default;
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<Color32> colors;
    std::vector<int> triangles;  // three vertex indices each

    // Empties every list; the name stays.
    void Clear();
    // Every index names a vertex, the count is a multiple of three and every non-empty
    // per-vertex list has one entry per vertex.
    bool Valid() const;

private:
    std::string m_name;
};

}  // namespace farsail::engine
