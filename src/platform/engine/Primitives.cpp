/*
 * Builds the unit cube mesh in code and hands out objects that show it. BuiltinCubeMesh keeps one
 * mesh per engine in an engine extension, and CreatePrimitive attaches that shared mesh to each
 * new cube.
 */
#include "platform/engine/Primitives.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"

namespace farsail::engine {

namespace {

struct BuiltinMeshes {
    Ref<Mesh> cube;
};

struct Face {
    Vec3 normal;
    Vec3 right;    // u direction
    Vec3 up;       // v direction
    int index[4];  // vertex indices of the corners (0,0), (1,0), (0,1), (1,1)
};

std::unique_ptr<Mesh> MakeCube() {
    const Face faces[] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 2, 3}},       // front
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {8, 9, 4, 5}},      // top
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {10, 11, 6, 7}},    // back
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {15, 14, 12, 13}},   // bottom
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {19, 18, 16, 17}},  // left
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {23, 22, 20, 21}},    // right
    };
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName("Cube");
    // Faces share no vertices, because a cube corner needs different texture coordinates on each
    // face. The indices are not in ascending order, so the arrays get their full size first.
    mesh->vertices.resize(24);
    mesh->uv.resize(24);
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Face& f : faces) {
        for (int c = 0; c < 4; ++c) {
            Vec2 uv = corners[c];
            // Front corner (0,0) gives (0, 0, 0.5) + (0.5, 0, 0) + (0, -0.5, 0) = (0.5, -0.5,
            // 0.5), which is vertex 0.
            mesh->vertices[f.index[c]] = f.normal * 0.5f + f.right * (uv.x - 0.5f) + f.up * (uv.y - 0.5f);
            mesh->uv[f.index[c]] = uv;
        }
        const int tri[6] = {f.index[0], f.index[2], f.index[3], f.index[0], f.index[3], f.index[1]};
        mesh->triangles.insert(mesh->triangles.end(), tri, tri + 6);
    }
    return mesh;
}

}  // namespace

Mesh* BuiltinCubeMesh(Engine& engine) {
    BuiltinMeshes& meshes = engine.Extension<BuiltinMeshes>();
    // The handle is empty on first use and also once the mesh has been destroyed; either way a new
    // one is made.
    if (meshes.cube.Get() == nullptr) {
        meshes.cube = engine.Adopt(MakeCube());
    }
    return meshes.cube.Get();
}

SceneObject* CreatePrimitive(Engine& engine, PrimitiveType type) {
    SceneObject* object = engine.CreateObject("Cube", nullptr);
    if (type == PrimitiveType::Cube) {
        object->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinCubeMesh(engine));
    }
    return object;
}

}  // namespace farsail::engine
