/*
 * Keeps material properties in one map per type, with getters that fall back to a neutral value
 * when a name is missing, and checks that a mesh's lists fit together.
 */
#include "platform/engine/Material.h"

#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {
// The maps compare with std::less<>, so a string_view is looked up without building a string. The
// pointer leads into the map and is null when the name is missing.
template <class M>
auto Find(const M& map, std::string_view name) -> const typename M::mapped_type* {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

bool Material::HasProperty(std::string_view name) const {
    return Find(m_floats, name) || Find(m_colors, name) || Find(m_vectors, name) || Find(m_textures, name) ||
           Find(m_matrices, name);
}

float Material::GetFloat(std::string_view name) const {
    const float* v = Find(m_floats, name);
    return v != nullptr ? *v : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    const Color* v = Find(m_colors, name);
    return v != nullptr ? *v : Color{0, 0, 0, 0};
}

Vec4 Material::GetVector(std::string_view name) const {
    const Vec4* v = Find(m_vectors, name);
    return v != nullptr ? *v : Vec4{};
}

Texture2D* Material::GetTexture(std::string_view name) const {
    const Ref<Texture2D>* v = Find(m_textures, name);
    return v != nullptr ? v->Get() : nullptr;
}

void Material::SetTexture(std::string_view name, Texture2D* texture) {
    // Setting null keeps the entry, so HasProperty still finds the name.
    m_textures[std::string(name)] = texture;
}

Mat4 Material::GetMatrix(std::string_view name) const {
    const Mat4* v = Find(m_matrices, name);
    return v != nullptr ? *v : Mat4::Identity();
}

void Material::CopyPropertiesFrom(const Material& other) {
    // Whole maps are replaced, not merged: a property set only on this material is gone
    // afterwards.
    m_floats = other.m_floats;
    m_colors = other.m_colors;
    m_vectors = other.m_vectors;
    m_textures = other.m_textures;
    m_matrices = other.m_matrices;
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    triangles.clear();
}

// An empty mesh passes. With 4 vertices, triangles {0, 1, 2} pass, while {0, 1, 4} or a uv list of
// 3 entries fail.
bool Mesh::Valid() const {
    if (triangles.size() % 3 != 0) {
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            return false;
        }
    }
    return (uv.empty() || uv.size() == vertices.size()) && (uv2.empty() || uv2.size() == vertices.size()) &&
           (colors.empty() || colors.size() == vertices.size());
}

}  // namespace farsail::engine
