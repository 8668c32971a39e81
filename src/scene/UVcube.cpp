/*
 * Gives the owner a private copy of the engine's cube mesh and rewrites its texture coordinates so
 * that each face samples one ninth of a texture. OnStart builds the copy, stores it in m_mesh and
 * calls UpdateMeshUVS. UpdateMeshUVS and SetFaceTexture reach the mesh only through m_mesh and do
 * nothing while it is null. Both write through ApplyTo, which checks the face value and the list
 * size.
 */
#include "scene/UVcube.h"

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Primitives.h"
#include "platform/engine/Renderers.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Mesh;
using farsail::engine::MeshFilter;

namespace {

// Six faces with four corners each; no corner is shared, so a face can change its coordinates
// without touching its neighbours.
constexpr size_t kCubeVertices = 24;

// The UV indices of each face's corners uv0..uv3 on the built-in cube, by face value.
constexpr int kFaceIndex[6][4] = {
    {8, 9, 4, 5},      // Top
    {15, 14, 12, 13},  // Bottom
    {19, 18, 16, 17},  // Left
    {23, 22, 20, 21},  // Right
    {0, 1, 2, 3},      // Front
    {10, 11, 6, 7},    // Back
};

}  // namespace

void UVcube::OnStart() {
    MeshFilter* filter = Owner()->GetComponent<MeshFilter>();
    if (filter == nullptr) {
        Log::Error("Script needs MeshFilter component");
        return;
    }
    Engine& engine = Engine::Get();
    // A throwaway cube is the source of the built-in mesh, and each exit below has to destroy it.
    farsail::engine::SceneObject* temporary =
        farsail::engine::CreatePrimitive(engine, farsail::engine::PrimitiveType::Cube);
    MeshFilter* builtin = temporary->GetComponent<MeshFilter>();
    Mesh* shared = builtin != nullptr ? builtin->SharedMesh() : nullptr;
    if (shared == nullptr || shared->vertices.empty()) {
        engine.DestroyImmediate(temporary);
        return;
    }
    filter->SetSharedMesh(shared);
    // The copy keeps the coordinate writes off the shared mesh, which other cubes may be using.
    Mesh* copy = engine.Adopt(std::make_unique<Mesh>(*shared));
    copy->SetName("Cube");
    filter->SetMesh(copy);
    m_mesh = copy;
    if (copy->uv.size() != kCubeVertices) {
        Log::Error("Script needs to be attached to built-in cube");
        engine.DestroyImmediate(temporary);
        return;
    }
    UpdateMeshUVS();
    engine.DestroyImmediate(temporary);
}

std::array<UVcube::Vec2, 4> UVcube::GetUVS(float originX, float originY) {
    // Cell (1, 2) gives (1/3, 2/3), (2/3, 2/3), (1/3, 1) and (2/3, 1).
    return {Vec2{originX / 3, originY / 3}, Vec2{(originX + 1) / 3, originY / 3},
            Vec2{originX / 3, (originY + 1) / 3}, Vec2{(originX + 1) / 3, (originY + 1) / 3}};
}

// Lasts until the next UpdateMeshUVS, which writes the face's own point again.
void UVcube::SetFaceTexture(CubeFaceType faceType, std::array<Vec2, 4> uvs) {
    Mesh* mesh = m_mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    ApplyTo(faceType, uvs, mesh->uv);
}

void UVcube::ApplyTo(CubeFaceType faceType, const std::array<Vec2, 4>& uvs, std::vector<Vec2>& list) {
    int face = static_cast<int>(faceType);
    if (face < 0 || face > 5 || list.size() < kCubeVertices) {
        return;
    }
    for (int c = 0; c < 4; ++c) {
        list[static_cast<size_t>(kFaceIndex[face][c])] = uvs[static_cast<size_t>(c)];
    }
}

void UVcube::UpdateMeshUVS() {
    Mesh* mesh = m_mesh.Get();
    if (mesh == nullptr) {
        return;
    }
    std::vector<Vec2> list = mesh->uv;
    const std::pair<CubeFaceType, Vec2> order[] = {
        {CubeFaceType::Front, frontPoint}, {CubeFaceType::Top, topPoint},
        {CubeFaceType::Back, backPoint},   {CubeFaceType::Bottom, bottomPoint},
        {CubeFaceType::Left, leftPoint},   {CubeFaceType::Right, rightPoint},
    };
    for (const auto& [face, point] : order) {
        ApplyTo(face, GetUVS(point.x, point.y), list);
    }
    mesh->uv = std::move(list);
}
