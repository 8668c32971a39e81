/*
 * Checks how UVcube spreads a texture of 3 by 3 cells over the faces of a cube. GetUVS turns a
 * cell into four corner coordinates, and the component writes them to the vertices of each face,
 * in a mesh of its own, once a frame has run. The vertex numbers expected here rest on the layout
 * of the built-in cube, which the last test pins down.
 */
#include <array>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Material.h"
#include "platform/engine/Primitives.h"
#include "platform/engine/Renderers.h"
#include "scene/UVcube.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Mesh;
using farsail::engine::MeshFilter;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using Face = UVcube::CubeFaceType;

class UVcubeTest : public farsail::testing::EngineFixture {};

TEST_F(UVcubeTest, CellCornersOfACell) {
    // Cells are a third wide: column 1, row 2 spans x from 1/3 to 2/3 and y from 2/3 to 1. Corners
    // run bottom left, bottom right, top left, top right.
    auto uv = UVcube::GetUVS(1, 2);
    const std::array<Vec2, 4> expected{Vec2{1.f / 3, 2.f / 3}, Vec2{2.f / 3, 2.f / 3}, Vec2{1.f / 3, 1},
                                       Vec2{2.f / 3, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(uv[i].y, expected[i].y) << i;
    }
}

TEST_F(UVcubeTest, EachFaceTakesItsCellOnItsIndices) {
    SceneObject* o = Make("box");
    o->AddComponent<MeshFilter>();
    auto* cube = o->AddComponent<UVcube>();
    // Each face gets a different cell, so two faces swapped by mistake would show.
    cube->frontPoint = {1, 2};
    cube->topPoint = {0, 0};
    cube->backPoint = {2, 0};
    cube->bottomPoint = {0, 1};
    cube->leftPoint = {2, 2};
    cube->rightPoint = {1, 1};
    RunFrames(1);
    Mesh* mesh = cube->m_mesh.Get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), "Cube");
    EXPECT_EQ(o->GetComponent<MeshFilter>()->SharedMesh(), mesh);
    EXPECT_NE(mesh, farsail::engine::BuiltinCubeMesh(engine));
    EXPECT_EQ(engine.FindActive("Cube"), nullptr);  // the temporary cube is gone
    struct Case {
        Vec2 cell;
        std::array<int, 4> index;
    };
    // Corner k of the cell belongs at vertex index[k]. The order differs by face: the top puts
    // corners 0 and 1 on vertices 8 and 9, but 2 and 3 on 4 and 5.
    const Case cases[] = {
        {{1, 2}, {0, 1, 2, 3}},     {{0, 0}, {8, 9, 4, 5}},     {{2, 0}, {10, 11, 6, 7}},
        {{0, 1}, {15, 14, 12, 13}}, {{2, 2}, {19, 18, 16, 17}}, {{1, 1}, {23, 22, 20, 21}},
    };
    ASSERT_EQ(mesh->uv.size(), 24u);
    for (const Case& c : cases) {
        auto corners = UVcube::GetUVS(c.cell.x, c.cell.y);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(mesh->uv[static_cast<size_t>(c.index[k])], corners[k]) << c.index[k];
        }
    }
    // The shared built-in cube keeps its own coordinates.
    EXPECT_EQ(farsail::engine::BuiltinCubeMesh(engine)->uv[0], Vec2(0, 0));

    std::vector<Vec2> before = mesh->uv;
    // 6 lies past the six faces and must change nothing.
    cube->SetFaceTexture(static_cast<Face>(6), UVcube::GetUVS(2, 2));
    EXPECT_EQ(mesh->uv, before);
    cube->SetFaceTexture(Face::Top, UVcube::GetUVS(2, 2));
    // Vertex 8 carries corner 0 of the top face.
    EXPECT_EQ(mesh->uv[8], Vec2(2.f / 3, 2.f / 3));
}

TEST_F(UVcubeTest, WithoutAMeshFilterItLogsAndLeavesTheObject) {
    SceneObject* o = Make("plain");
    auto* cube = o->AddComponent<UVcube>();
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Script needs MeshFilter component"));
    EXPECT_EQ(cube->m_mesh.Get(), nullptr);
    EXPECT_EQ(o->GetComponent<MeshFilter>(), nullptr);
}

TEST_F(UVcubeTest, TheBuiltinCubeHasFourVerticesPerFace) {
    Mesh* mesh = farsail::engine::BuiltinCubeMesh(engine);
    // Six faces with four vertices each: corners are not shared between faces, so every face can
    // have its own coordinates. Two triangles per face give 36 indices.
    ASSERT_EQ(mesh->vertices.size(), 24u);
    EXPECT_TRUE(mesh->Valid());
    EXPECT_EQ(mesh->triangles.size(), 36u);
    // Front face: corner (0,0) and (1,1) of its coordinates lie on z = 0.5.
    EXPECT_FLOAT_EQ(mesh->vertices[0].z, 0.5f);
    EXPECT_FLOAT_EQ(mesh->vertices[3].z, 0.5f);
    EXPECT_EQ(mesh->uv[3], Vec2(1, 1));
}

}  // namespace
