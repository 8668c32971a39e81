#pragma once
// UVcube: a built-in cube whose six faces each show one cell of a 3 x 3 texture atlas
// (cells given as column, row). On start it gives its mesh filter its own copy of the
// built-in cube and writes the cells' corners into the copy's texture coordinates.
#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {
class Mesh;
}

class UVcube : public farsail::engine::Behaviour {
public:
    using Vec2 = farsail::engine::Vec2;
    enum class CubeFaceType { Top = 0, Bottom = 1, Left = 2, Right = 3, Front = 4, Back = 5 };

    Vec2 topPoint;
    Vec2 bottomPoint;
    Vec2 leftPoint;
    Vec2 rightPoint;
    Vec2 frontPoint;
    Vec2 backPoint;
    farsail::engine::Ref<farsail::engine::Mesh> m_mesh;

    // Writes every face's cell into m_mesh's texture coordinates.
    void UpdateMeshUVS();
    // The cell corners into the face's four UV indices; another face value writes nothing.
    void SetFaceTexture(CubeFaceType faceType, std::array<Vec2, 4> uvs);
    // Corners of cell (x, y): (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), each / 3.
    static std::array<Vec2, 4> GetUVS(float originX, float originY);

protected:
    void OnStart() override;

private:
    static void ApplyTo(CubeFaceType faceType, const std::array<Vec2, 4>& uvs, std::vector<Vec2>& list);
};
